#pragma once
// Pavona Spielerkarte: a player's tournaments chained in the federation's order. The table of
// rows, the course of his DWZ with performances and official list values, the planned
// tournament's target and the late tournament's effect beside it.

#include <QMainWindow>

#include "ui/karte/KarteSession.h"

class QChart;
class QChartView;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableWidget;

namespace karte {

class KarteWindow : public QMainWindow {
    Q_OBJECT

  public:
    explicit KarteWindow(QWidget* parent = nullptr);
    ~KarteWindow() override;

    // The menu's actions without their dialogs; errors go to the error box and the status line.
    void OpenCard(const QString& path);
    void SaveCard(const QString& path);
    void AddFile(const QString& path, const QString& players = {});
    // The players file for the last tournament file added.
    void AddPlayersFile(const QString& path);
    void AddEvent(pavona::card::Event event);
    void AddStoreEntry(const QString& ini, const QString& entry, const pavona::Date& day,
                       double points);
    void TakePlayer(const QString& id);
    void ExportCsv(const QString& path);
    void ExportJson(const QString& path);
    void ExportPdf(const QString& path);
    void ExportSvg(const QString& path);
    // The event of a table row: counted, pending or by its date; submitted late.
    void SetState(int event, pavona::card::EventState state);
    void SetLate(int event, bool late);

    KarteSession& session() { return session_; }
    QTableWidget* table() const { return table_; }
    QChart* chart() const { return chart_; }
    QLineEdit* playerEdit() const { return player_; }
    QLineEdit* startEdit() const { return start_; }
    QLineEdit* birthEdit() const { return birth_; }
    QLineEdit* listDateEdit() const { return listDate_; }
    QLineEdit* plannedEdit() const { return planned_; }
    QLineEdit* plannedDayEdit() const { return plannedDay_; }
    QSpinBox* targetBox() const { return target_; }
    QLabel* answerLabel() const { return answer_; }
    QLabel* lateLabel() const { return late_; }
    QString statusText() const;
    // The event the table row shows; -1 for the lift.
    int EventOfRow(int row) const;

    // Shows the card anew: table, chart, answers.
    void Refresh();

    // Whether the card differs from the one last saved or opened.
    bool Unsaved() const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void CreateMenus();
    QWidget* CreateHeader();
    QWidget* CreateWhatIf();
    void ApplyStart();
    void ShowTable();
    void ShowChart();
    void ShowAnswers();
    void ShowStatus(const QString& text);
    void Fail(const QString& message);
    void Write(const QString& path, const std::string& bytes);
    QString ChooseOutput(const QString& title, const QString& filter, const QString& suffix);
    void ChooseFiles();
    void ChooseCard();
    void ChooseStoreEntry();
    void TypeEvent();
    void SearchPlayer();
    void RemoveSelected();
    void RowMenu(const QPoint& at);
    // The chart painted into a painter's rectangle (PDF, SVG).
    void PaintChart(QPainter& painter, const QRectF& rect);
    std::vector<std::string> Inputs() const;
    QString TableHtml(std::size_t first, std::size_t last) const;

    // Before an unsaved card would go: save it, let it go, or stay.
    bool ConfirmDiscard();

    KarteSession session_;
    QByteArray saved_;  // the card as last saved or opened
    QLineEdit* player_ = nullptr;
    QLineEdit* start_ = nullptr;
    QLineEdit* birth_ = nullptr;
    QLineEdit* listDate_ = nullptr;
    QLineEdit* lastEvaluation_ = nullptr;
    QTableWidget* table_ = nullptr;
    QChart* chart_ = nullptr;
    QChartView* chartView_ = nullptr;
    QLineEdit* planned_ = nullptr;
    QLineEdit* plannedDay_ = nullptr;
    QSpinBox* target_ = nullptr;
    QLabel* answer_ = nullptr;
    QLabel* late_ = nullptr;
    QLabel* notices_ = nullptr;
    QLabel* status_ = nullptr;
};

}  // namespace karte
