#pragma once
// The further-opponents window: fields 10 to 30 and the keys that move between them.

#include <QWidget>
#include <array>

class QGroupBox;
class TDWZEdit;

class TForm2 : public QWidget {
    Q_OBJECT
  public:
    TForm2();

    QGroupBox* ExtGegnerGroupBox;
    std::array<TDWZEdit*, 31> GegnerDWZEdit{};  // [n] = Gegner<n>DWZEdit, n = 10..30

    // Beside the main window, 52 pixels below its top, and shown.
    void OpenAtEnterPosition();
    // Beside the main window, bottom edges level, and shown.
    void OpenBottomAligned();

    void FormCreate();
    void FormKeyDown(int key);
    void FormKeyPress(int& key);
};
