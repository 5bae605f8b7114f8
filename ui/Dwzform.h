#pragma once
// The main window: old rating, E, points, nine opponents and the results.

#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QGroupBox;
class QTimer;
class QKeyEvent;
class TDWZEdit;
namespace ui {
class SpinButton;
}

class TForm1 : public QWidget {
    Q_OBJECT
  public:
    TForm1();
    ~TForm1() override;

    // Controls, under their names; owned by the window.
    QLabel* alteDwzLabel;
    QLabel* EKoeffLabel;
    QLabel* PunkteLabel;
    QLineEdit* DwzAltEdit;
    QLineEdit* EKoeffEdit;
    ui::SpinButton* SpinButton1;
    QPushButton* Button1;
    QLineEdit* PunkteEdit;
    ui::SpinButton* SpinButton2;
    QPushButton* OptionenButton;
    QGroupBox* GegnerGroupBox;
    std::array<TDWZEdit*, 10> GegnerDWZEdit{};  // [n] = Gegner<n>DWZEdit, n = 1..9
    QGroupBox* GroupBox2;
    QLabel* ErwWertLabel;
    QLabel* LeistungLabel;
    QLabel* neueDwzLabel;
    QLabel* RundenLabel;
    QLabel* NiveauLabel;
    QLabel* DifferenzLabel;
    QLineEdit* EwertEdit;
    QLineEdit* LeistungEdit;
    QLineEdit* neueDWZEdit;
    QLineEdit* RundenEdit;
    QLineEdit* NiveauEdit;
    QLineEdit* DifferenzEdit;
    QTimer* Timer1;

    // The program-wide hint switch.
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool on);

    // Handlers, under their names.
    void DwzAltEditExit();
    void SpinButton2DownClick();
    void SpinButton2UpClick();
    void SpinButton1DownClick();
    void SpinButton1UpClick();
    void FormCreate();
    void OptionenButtonClick();
    void DwzAltEditKeyDown(int key);
    void DwzAltEditKeyPress(int& key);
    void FormKeyDown(int key);
    void FormKeyPress(int& key);
    void DwzAltEditChange();
    void FormClose();
    void HinweiseInit();
    void Button1Click();
    void Timer1Timer();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    bool showHint_ = true;
};

// Writes the calculation state into the main window's output fields.
void ShowResults();
// Whether the old-rating field holds any text: the engine then takes the path with an old rating.
bool OldRatingGiven();
// Evaluates the state and shows the results: what every input that changes a value ends in.
void Recalculate();
// Derives J and E anew from the birth date, the index and the old rating, then Recalculate.
void RecalculateE();
