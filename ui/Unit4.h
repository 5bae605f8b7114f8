#pragma once
// The development coefficient dialog: birth date and tournament index.

#include <QWidget>
#include <cstdint>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TEKoDialog : public QWidget {
    Q_OBJECT
  public:
    TEKoDialog();

    QLabel* Label1;
    QLineEdit* GebTagEdit;
    QLabel* Punkt1;
    QLineEdit* GebMonatEdit;
    QLabel* Punkt2;
    QLineEdit* GebJahrEdit;
    QLabel* Label2;
    QLabel* EKoMaxDatum;
    QLabel* Label3;
    QLineEdit* TIndexEdit;
    QLabel* Label4;
    QPushButton* Button1;  // "OK"
    QPushButton* Button2;  // "Löschen"
    QLabel* RegelwerkLabel;
    QComboBox* RegelwerkComboBox;  // the rule sets, in their order

    void FormCreate();  // on creation and on every showing
    void GebTagEditChange();
    void GebMonatEditChange();
    void GebJahrEditChange();
    void TIndexEditChange();
    void Button1Click();
    void Button2Click();
    void RegelwerkComboBoxChange();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // The two notes say what holds for the rule set in force.
    void UpdateNotes();
    // Empties the field (its change handler runs again and stops) and puts the focus into it.
    void Reject(QLineEdit* edit);

    // Shown, and the focus not yet in any of its fields.
    bool freshShow_ = false;
    // The index as typed at the last OK, before the set in force kept it at its largest.
    std::optional<std::int32_t> typedIndex_;
};
