#pragma once
// The player search: from the old-rating field and the opponent fields (F3 or the field's
// context menu) a dialog finds a player in the rating lists and fills the field with his rating,
// as if it had been typed.

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "ui/SucheListen.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TrefferModel;

class TSpielerSuche : public QDialog {
    Q_OBJECT
  public:
    explicit TSpielerSuche(QWidget* parent);
    ~TSpielerSuche() override;

    QLineEdit* SuchEdit;
    QTableView* TrefferView;
    QLabel* HinweisLabel;
    QPushButton* ImportButton;       // "Liste importieren…"
    QPushButton* UebernehmenButton;  // "Übernehmen"
    QPushButton* SchliessenButton;   // "Schließen"

    // Shows the dialog beside the field; it fills that field.
    void OpenFor(QLineEdit* field);
    // Shows the dialog beside the field of another window; the player taken goes to chosen,
    // whatever ratings he has.
    void OpenToChoose(QLineEdit* field, std::function<void(const ListPlayer&)> chosen);
    // The field the dialog was opened for.
    QLineEdit* Field() const { return field_; }
    // The players the list shows, best first.
    const std::vector<ListPlayer>& Treffer() const { return treffer_; }

    void SuchEditChange();
    void UebernehmenButtonClick();
    void ImportButtonClick();

    // At most this many players are listed.
    static constexpr std::size_t kMaxTreffer = 100;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

  private:
    // Opens the lists once; without them the dialog offers the import.
    bool EnsureLists();
    void ShowNoList(const QString& why);
    void Import(const QString& file);
    void PlaceBesideField();

    std::unique_ptr<RatingLists> lists_;
    TrefferModel* model_;
    std::vector<ListPlayer> treffer_;
    QPointer<QLineEdit> field_;
    std::function<void(const ListPlayer&)> chosen_;
    bool taking_ = false;  // the field is filled: the focus goes where filling it sends it
};

// Adds the search to the old-rating field and to every opponent field: F3 and an entry of the
// field's context menu. Once the windows exist.
void AttachPlayerSearch();
// The dialog, made when first asked for; owned by the main window.
TSpielerSuche* SpielerSuche();
