/*
 * Holds what the windows share and builds and tears down the windows themselves. The AppWindows
 * constructor first resets the shared state, then creates the windows one after another and
 * publishes each through its global pointer; the destructor takes them down in reverse. The
 * unique_ptr members own the windows, so the globals are plain references, null before and after
 * an AppWindows lives.
 */
#include "ui/Globals.h"

#include <QFile>

#include "settings/ProfileFile.h"
#include "ui/Btnunit.h"
#include "ui/Daten.h"
#include "ui/Dwzext.h"
#include "ui/Dwzform.h"
#include "ui/Savnam.h"
#include "ui/Suche.h"
#include "ui/Tdwzunit.h"
#include "ui/Toolkit.h"
#include "ui/Unit4.h"

pavona::CalcState Calc;

TForm1* Form1 = nullptr;
TForm2* Form2 = nullptr;
TSchalterForm* SchalterForm = nullptr;
TForm3* Form3 = nullptr;
TSaveName* SaveName = nullptr;
TEKoDialog* EKoDialog = nullptr;

std::array<TDWZEdit*, 31> GegnerEdit{};

QString StartDir;
QString SpeicherName;

namespace {

QString& ChosenSettingsDir() {
    static QString dir;
    return dir;
}

// Only closing the main window ends the program, whatever else is open.
void NotQuittingOnClose(QWidget* window) {
    window->setAttribute(Qt::WA_QuitOnClose, false);
}

}  // namespace

void SetSettingsDir(const QString& dir) {
    ChosenSettingsDir() = dir;
}

std::string SettingsFilePath() {
    // StartDir is read at call time, so a later change of it still counts while no directory is
    // chosen.
    const QString& chosen = ChosenSettingsDir();
    return pavona::settings::SettingsPath(
        QFile::encodeName(chosen.isEmpty() ? StartDir : chosen).toStdString());
}

AppWindows::AppWindows() {
    ui::InitApplication();
    ui::SuspendExitProcessing(false);
    Calc = {};
    GegnerEdit.fill(nullptr);
    StartDir.clear();
    SpeicherName.clear();

    form1_ = std::make_unique<TForm1>();
    Form1 = form1_.get();
    ui::Guarded([] { Form1->FormCreate(); });

    form2_ = std::make_unique<TForm2>();
    Form2 = form2_.get();
    ui::Guarded([] { Form2->FormCreate(); });

    schalterForm_ = std::make_unique<TSchalterForm>();
    SchalterForm = schalterForm_.get();

    form3_ = std::make_unique<TForm3>();
    Form3 = form3_.get();

    saveName_ = std::make_unique<TSaveName>();
    SaveName = saveName_.get();

    ekoDialog_ = std::make_unique<TEKoDialog>();
    EKoDialog = ekoDialog_.get();

    // Form1 is left out: it keeps Qt's default, so closing it can still end the program.
    for (QWidget* window :
         std::initializer_list<QWidget*>{Form2, SchalterForm, Form3, SaveName, EKoDialog}) {
        NotQuittingOnClose(window);
    }
    // Comes last because it goes through Form1 and the entries 1 to 30 of GegnerEdit, which must
    // be filled by then.
    AttachPlayerSearch();
}

AppWindows::~AppWindows() {
    // The windows go without running any handler on the way.
    ui::SuspendExitProcessing(true);
    ekoDialog_.reset();
    EKoDialog = nullptr;
    saveName_.reset();
    SaveName = nullptr;
    form3_.reset();
    Form3 = nullptr;
    schalterForm_.reset();
    SchalterForm = nullptr;
    form2_.reset();
    Form2 = nullptr;
    form1_.reset();
    Form1 = nullptr;
    GegnerEdit.fill(nullptr);
    ui::SuspendExitProcessing(false);
}
