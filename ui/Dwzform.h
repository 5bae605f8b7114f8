#pragma once
// The main window: old rating, E, points, nine opponents and the results.

#include <QWidget>
#include <array>
#include <optional>

#include "engine/RuleSet.h"

class QLabel;
class QLineEdit;
class QMenu;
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

    // The rule set the windows evaluate by: Klassisch unless another is chosen in the E dialog.
    // Setting one renames the coefficient's and the new rating's labels and drops a
    // coefficient set by hand; it does not evaluate.
    pavona::RuleSetId RuleSet() const { return ruleSet_; }
    const pavona::RuleSetInfo& Rules() const { return pavona::Info(ruleSet_); }
    void SetRuleSet(pavona::RuleSetId id);
    // Under the other sets the coefficient stepped by hand, until it is derived anew.
    std::optional<double> CoefficientByHand() const { return coefficientByHand_; }
    void DropCoefficientByHand() { coefficientByHand_.reset(); }
    // The last evaluation under the other sets: what the state cannot hold.
    const pavona::PlayerResult& LastResult() const { return result_; }
    void SetLastResult(const pavona::PlayerResult& result) { result_ = result; }
    // The parts of the coefficient, shown by a right-click on its field or label; made then.
    QMenu* CoefficientMenu = nullptr;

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
    void ShowCoefficientParts(QWidget* control, QPoint pos);
    void StepCoefficient(int direction);

    bool showHint_ = true;
    pavona::RuleSetId ruleSet_ = pavona::RuleSetId::Klassisch;
    bool ruleSetStored_ = false;  // the settings file named a rule set at start
    std::optional<double> coefficientByHand_;
    pavona::PlayerResult result_;
};

// Writes the calculation state into the main window's output fields.
void ShowResults();
// Whether the old-rating field holds any text: the engine then takes the path with an old rating.
bool OldRatingGiven();
// Evaluates the state and shows the results: what every input that changes a value ends in.
void Recalculate();
// Derives J and E anew from the birth date, the index and the old rating, then Recalculate.
void RecalculateE();
