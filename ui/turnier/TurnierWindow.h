#pragma once
// Pavona Turnierauswertung: a whole tournament from its TRF file in one window. The table of
// every player's evaluation, the chosen player's games beside it, the rule set and the lift
// above; a players file or edits in place fill what the TRF file lacks.

#include <QMainWindow>
#include <QStringList>
#include <filesystem>
#include <memory>

#include "lists/Database.h"
#include "ui/turnier/Session.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPagedPaintDevice;
class QPushButton;
class QSortFilterProxyModel;
class QSpinBox;
class QTableView;
class QAction;

namespace turnier {

class PlayerDetailView;
class PlayerTableModel;

class TurnierWindow : public QMainWindow {
    Q_OBJECT

  public:
    explicit TurnierWindow(QWidget* parent = nullptr);
    ~TurnierWindow() override;

    // The actions of the menu without their file dialogs; errors go to the error box and the
    // status line, the open tournament stays.
    void OpenTrf(const QString& path);
    void OpenPlayers(const QString& path);
    void SavePlayers(const QString& path);
    void ExportCsv(const QString& path);
    void ExportJson(const QString& path);
    void WritePdf(const QString& path);
    // "Als Turniermeldung (XML) ausgeben …" after its dialog: the report with this tournament
    // UUID and sender, the UUID remembered for the tournament.
    void ExportReport(const QString& path, const std::string& uuid, const std::string& sender);
    void PrintTo(QPagedPaintDevice& printer);
    // "Aus Wertungsliste ergänzen" with the rating lists' database; the report of what it
    // could not fill opens beside the window and stays in the status line.
    void FillFromLists();
    // The rating lists' database of --db instead of pavona-liste's; one that is no database
    // shows its message in the error box.
    void UseDatabase(const std::filesystem::path& path);
    std::filesystem::path DatabasePath() const;
    // The lists' snapshot of that day (--liste-vom); none: the one that fits the tournament.
    void UseListDate(const std::optional<pavona::Date>& day) { session_.SetListDate(day); }
    // The list entries that fit player i, each an action taking its values; none without the
    // database. The menu belongs to the window.
    QMenu* ListMenu(std::size_t player);

    const Session& session() const { return session_; }
    PlayerTableModel* model() const { return model_; }
    QTableView* table() const { return table_; }
    PlayerDetailView* detail() const { return detail_; }
    QComboBox* rulesBox() const { return rules_; }
    QCheckBox* liftBox() const { return lift_; }
    QSpinBox* targetBox() const { return target_; }
    QAction* pagePerPlayerAction() const { return pagePerPlayer_; }
    QString statusText() const;
    // Every notice of the evaluation as it stands, in full; the header shows them short.
    const QStringList& notices() const { return notices_; }
    QPushButton* noticesButton() const { return noticesButton_; }
    // The directory the file dialogs start in: the open tournament's, else the last one's.
    QString DialogDirectory() const;
    QStringList recentFiles() const;

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void CreateMenus();
    QWidget* CreateHeader();
    void ShowTournament();
    void ShowEvaluation();
    void ShowStatus(const QString& text);
    void ShowNotices();
    void ShowAllNotices();
    // The forecast's columns while rounds remain, every column as wide as its content.
    void FitColumns();
    void Fail(const QString& message);
    void Remember(const QString& path);
    void FillRecent();
    void ChooseTrf();
    void ChooseReport();
    void ChoosePlayers();
    QString ChooseOutput(const QString& title, const QString& filter, const QString& suffix);
    void WriteText(const QString& path, const std::string& text);
    void Preview();
    void Print();
    void ShowSelected();
    // Before values set in the window would go: save them, let them go, or stay.
    bool ConfirmDiscard();
    void ShowListMenu(const QPoint& position);
    // The lists' database, opened read-only; none when there is none.
    std::unique_ptr<pavona::lists::Database> OpenLists();

    Session session_;
    PlayerTableModel* model_ = nullptr;
    QSortFilterProxyModel* sorted_ = nullptr;
    QTableView* table_ = nullptr;
    PlayerDetailView* detail_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* facts_ = nullptr;
    QLabel* files_ = nullptr;
    QComboBox* rules_ = nullptr;
    QCheckBox* lift_ = nullptr;
    QSpinBox* target_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* noticesShort_ = nullptr;
    QPushButton* noticesButton_ = nullptr;
    QLabel* forecastNote_ = nullptr;
    QStringList notices_;
    QMenu* recent_ = nullptr;
    QAction* pagePerPlayer_ = nullptr;
    QAction* fillFromLists_ = nullptr;
    QList<QAction*> needTournament_;
    std::filesystem::path database_;  // empty: pavona-liste's
};

}  // namespace turnier
