#pragma once
// What the windows share: the calculation state, the six window references, the table of the
// 30 opponent fields, the start directory and the store's next name.

#include <QString>
#include <array>
#include <memory>
#include <string>

#include "engine/Classic.h"

class TForm1;
class TForm2;
class TSchalterForm;
class TForm3;
class TSaveName;
class TEKoDialog;
class TDWZEdit;

extern pavona::CalcState Calc;

extern TForm1* Form1;
extern TForm2* Form2;
extern TSchalterForm* SchalterForm;
extern TForm3* Form3;
extern TSaveName* SaveName;
extern TEKoDialog* EKoDialog;

// Index = opponent number = the field's Tag, 1..30; [0] is unused.
extern std::array<TDWZEdit*, 31> GegnerEdit;

// The directory current at start; the settings file lies there unless another is chosen.
extern QString StartDir;
// Chooses the directory of the settings file, once, before the windows are created; an empty
// one (the default) means the start directory.
void SetSettingsDir(const QString& dir);
// The settings file's path, in the file system's encoding.
std::string SettingsFilePath();
// The name under which the store's next save or replace writes.
extern QString SpeicherName;

// Creates the six windows in the program's order, each reference set before its creation
// handler runs, with a fresh calculation state. Destroying it destroys the windows.
// The program and the tests create the windows through this alone.
class AppWindows {
  public:
    AppWindows();
    ~AppWindows();
    AppWindows(const AppWindows&) = delete;
    AppWindows& operator=(const AppWindows&) = delete;

  private:
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TForm2> form2_;
    std::unique_ptr<TSchalterForm> schalterForm_;
    std::unique_ptr<TForm3> form3_;
    std::unique_ptr<TSaveName> saveName_;
    std::unique_ptr<TEKoDialog> ekoDialog_;
};
