/*
 * Builds the main window for evaluating a chess tournament: a header with facts and choices, a
 * sortable player table and a detail view of the selected player's games, all reading from one
 * shared session_. Opening a tournament loads it into session_ and runs ShowTournament; later
 * changes of rules, table values or players file go into session_ first and are then redrawn by
 * ShowEvaluation, which pulls the widgets back in line with it. Errors thrown as pavona::Error are
 * caught at the action that caused them and mostly shown through Fail. Exported files take one
 * route, from ChooseOutput for the path to WriteText for the writing. OpenTrf and OpenPlayers do
 * not ask about unsaved edits, so whoever calls them has to pass ConfirmDiscard first.
 */
#include "ui/turnier/TurnierWindow.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "base/Files.h"
#include "tournament/DsbReport.h"
#include "tournament/TournamentUuids.h"
#include "ui/toolkit/Errors.h"
#include "ui/toolkit/Text.h"
#include "ui/turnier/Format.h"
#include "ui/turnier/Html.h"
#include "ui/turnier/PlayerDetailView.h"
#include "ui/turnier/PlayerTableModel.h"
#include "ui/turnier/Report.h"
#include "ui/turnier/ReportDialog.h"

namespace turnier {

namespace {

// Upper limit of the stored list; Remember drops entries from its end until it fits.
constexpr int kRecentFiles = 8;
// Remember writes under this key and recentFiles reads it back; with another key, lists that users
// already have would no longer be found.
const QString kRecentKey = QStringLiteral("ZuletztGeoeffnet");

// QSettings cannot be copied; returning the temporary directly works because C++17 builds it in
// the caller's place. Each call gives a new object onto the same stored settings.
QSettings Settings() {
    return QSettings(QStringLiteral("pavona"), QStringLiteral("pavona-turnier"));
}

// Turns a Qt path into the bytes the file system expects. QFile::decodeName is the way back and is
// used wherever a path held by session_ is shown, so the two have to stay a pair.
std::string Path(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// A notice as the header shows it: the players it names are one click away, what it says
// stays whole (it wraps).
QString ShortNotice(const QString& notice) {
    // The first "Nr. " marks where the list of players begins; a notice without one is returned
    // unchanged.
    const qsizetype names = notice.indexOf(QStringLiteral("Nr. "));
    if (names < 0) {
        return notice;
    }
    QString head = notice.left(names).trimmed();
    // A list in parentheses may have more of the notice after it.
    if (head.endsWith(QChar('('))) {
        // For "Ohne Zahl (Nr. 3, Nr. 5): geschätzt" the head is "Ohne Zahl (", the bracket is
        // chopped off, and the text after the closing bracket is put back, giving "Ohne Zahl (…):
        // geschätzt". With no closing bracket, everything from the list on is dropped.
        head.chop(1);
        const qsizetype close = notice.indexOf(QChar(')'), names);
        return head.trimmed() + QStringLiteral(" (…)") +
               (close < 0 ? QString() : notice.mid(close + 1));
    }
    // Without parentheses the list runs to the end of the notice, so a colon before it would
    // introduce nothing: "Ohne Zahl: Nr. 3, Nr. 5" becomes "Ohne Zahl …".
    while (head.endsWith(QChar(':'))) {
        head.chop(1);
    }
    return head + QStringLiteral(" …");
}

// A label that wraps and never widens the window by a long word (a path, a name).
QLabel* WrappingLabel(const QString& name) {
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setWordWrap(true);
    // Ignored makes the layout disregard the label's preferred width, so it takes the room it is
    // given and wraps within it.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

// The order of the steps matters. The model and the views must exist before ShowTournament, which
// uses the table, the header widgets, the menu actions and the status label; CreateHeader and
// CreateMenus therefore both run before it.
TurnierWindow::TurnierWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("TurnierWindow"));
    setWindowTitle(QStringLiteral("Pavona Turnierauswertung"));
    setAcceptDrops(true);

    model_ = new PlayerTableModel(session_, this);
    sorted_ = new QSortFilterProxyModel(this);
    sorted_->setSourceModel(model_);
    // The proxy compares what the model returns under SortRole instead of the displayed text, so
    // the order does not depend on how a value is formatted.
    sorted_->setSortRole(PlayerTableModel::SortRole);

    table_ = new QTableView;
    table_->setObjectName(QStringLiteral("PlayerTable"));
    table_->setAccessibleName(QStringLiteral("Spieler des Turniers"));
    table_->setAccessibleDescription(QStringLiteral(
        "Eine Zeile je Spieler; DWZ, Index, Geburtsjahr und FIDE-K lassen sich mit F2 ändern"));
    table_->setModel(sorted_);
    table_->setSortingEnabled(true);
    // From here on a row in the view need not be the same row in the model. Code that goes from
    // the table to a player has to pass through sorted_->mapToSource.
    table_->sortByColumn(PlayerTableModel::Number, Qt::AscendingOrder);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setAlternatingRowColors(true);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);

    detail_ = new PlayerDetailView(session_);
    detail_->setAccessibleName(QStringLiteral("Partien des gewählten Spielers"));

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(table_);
    splitter->addWidget(detail_);
    // Only the table has a stretch factor, so it receives the extra width when the window grows
    // while the detail view keeps its own.
    splitter->setStretchFactor(0, 1);

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(CreateHeader());
    layout->addWidget(splitter, 1);
    setCentralWidget(central);

    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("StatusLine"));
    status_->setAccessibleName(QStringLiteral("Statuszeile"));
    // A long message (a path, a reader's error) is cut here; the error box shows it whole.
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusBar()->addWidget(status_, 1);
    CreateMenus();

    // Runs after the model reports a new evaluation, such as after an edit in the table. The
    // header, notices and column widths depend on the result too, hence the full ShowEvaluation
    // rather than a repaint of the table.
    connect(model_, &PlayerTableModel::evaluated, this, [this] {
        ShowEvaluation();
        ShowStatus(QStringLiteral("Neu ausgewertet"));
    });
    // Has to come after table_->setModel, which installs a new selection model; a connection made
    // earlier would hang on the old one.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { ShowSelected(); });
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table_, &QWidget::customContextMenuRequested, this, &TurnierWindow::ShowListMenu);
    ShowTournament();
    // Set after ShowTournament, which empties the status line as its first step.
    ShowStatus(QStringLiteral("Eine Turnierdatei (TRF) öffnen oder hierher ziehen"));
    // Room for the table on a large screen, never more than the screen has.
    const QRect screen = this->screen()->availableGeometry();
    // Integer arithmetic on the free screen area: 1366 by 768 gives min(1480, 1229) by min(900,
    // 691), so 1229 by 691. The resize has to come before the splitter sizes, which are computed
    // from width(): here 368 for the detail view and 861 for the table.
    resize(std::min(1480, screen.width() * 9 / 10), std::min(900, screen.height() * 9 / 10));
    // The table first; the detail takes what a player's games need.
    splitter->setSizes(
        {width() - std::min(420, width() * 3 / 10), std::min(420, width() * 3 / 10)});
}

TurnierWindow::~TurnierWindow() = default;

// Creates the header's widgets, keeps those that change later in members and connects the choices
// to session_. The returned widget has no parent yet; the central layout takes it over. The
// initial values are set before the connections are made, so filling the boxes does not reach the
// handlers.
QWidget* TurnierWindow::CreateHeader() {
    auto* header = new QWidget;
    auto* layout = new QVBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    title_ = WrappingLabel(QStringLiteral("TournamentName"));
    QFont big = title_->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    title_->setFont(big);
    facts_ = WrappingLabel(QStringLiteral("TournamentFacts"));
    // The text is read as HTML, here and in the two labels below. Whatever comes from a file, such
    // as a file name or a notice, must be escaped before it is put in, or a "<" in it would be
    // taken for markup.
    facts_->setTextFormat(Qt::RichText);
    files_ = WrappingLabel(QStringLiteral("TournamentFiles"));
    files_->setTextFormat(Qt::RichText);
    noticesShort_ = WrappingLabel(QStringLiteral("Notices"));
    noticesShort_->setTextFormat(Qt::RichText);
    noticesButton_ = new QPushButton;
    noticesButton_->setObjectName(QStringLiteral("AllNotices"));
    noticesButton_->setToolTip(QStringLiteral("Alle Meldungen mit den Spielern, die sie nennen"));
    connect(noticesButton_, &QPushButton::clicked, this, &TurnierWindow::ShowAllNotices);
    forecastNote_ = WrappingLabel(QStringLiteral("ForecastNote"));

    rules_ = new QComboBox;
    rules_->setObjectName(QStringLiteral("RuleSet"));
    rules_->setAccessibleName(QStringLiteral("Regelwerk"));
    // The names grow by "(nach dem letzten Tag)" once a tournament is open.
    rules_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (const pavona::RuleSetInfo& info : pavona::RuleSets()) {
        // The id travels as item data. The handler and ShowEvaluation look a rule set up by this
        // id, never by its text, which is rewritten during use.
        rules_->addItem(ui::FromStd(info.name), static_cast<int>(info.id));
    }
    lift_ = new QCheckBox(QStringLiteral("Wertungszahlen &anheben (Liste vor Juli 2026)"));
    lift_->setObjectName(QStringLiteral("Lift"));
    target_ = new QSpinBox;
    target_->setObjectName(QStringLiteral("Target"));
    target_->setRange(0, 3000);
    // QSpinBox shows this text in place of its minimum, so 0 reads as "no target". The handler
    // below makes the same translation and passes 0 on as an empty optional.
    target_->setSpecialValueText(QString(kNone));
    target_->setToolTip(QStringLiteral("Die Wertungszahl, die die Prognose anpeilt"));
    target_->setAccessibleName(QStringLiteral("Ziel für die Prognose"));

    auto* choices = new QHBoxLayout;
    auto* rulesLabel = new QLabel(QStringLiteral("&Regelwerk:"));
    // The buddy lets the letter marked with & in the label move the focus to the box, which has no
    // caption of its own.
    rulesLabel->setBuddy(rules_);
    auto* targetLabel = new QLabel(QStringLiteral("&Ziel für die Prognose:"));
    targetLabel->setBuddy(target_);
    auto* legend = new QLabel(
        QStringLiteral("<span style=\"background-color:#DDEBF7\">&nbsp;aus der Spielerdatei&nbsp;"
                       "</span> <span style=\"background-color:#DFF0D8\">&nbsp;geändert&nbsp;"
                       "</span> <span style=\"background-color:#EAE2F5\">&nbsp;aus der "
                       "Wertungsliste&nbsp;</span> <span style=\"background-color:#FCE4C4\">"
                       "&nbsp;fehlt&nbsp;"
                       "</span>"));
    choices->addWidget(rulesLabel);
    choices->addWidget(rules_);
    choices->addSpacing(16);
    choices->addWidget(lift_);
    choices->addSpacing(16);
    choices->addWidget(targetLabel);
    choices->addWidget(target_);
    choices->addStretch(1);

    layout->addWidget(title_);
    layout->addWidget(facts_);
    legend->setAccessibleName(
        QStringLiteral("Farben: aus der Spielerdatei, geändert, aus der Wertungsliste, fehlt"));
    auto* filesRow = new QHBoxLayout;
    filesRow->addWidget(files_, 1);
    filesRow->addWidget(legend);
    layout->addLayout(filesRow);
    auto* noticesRow = new QHBoxLayout;
    noticesRow->addWidget(noticesShort_, 1);
    noticesRow->addWidget(noticesButton_, 0, Qt::AlignTop);
    layout->addLayout(noticesRow);
    layout->addLayout(choices);
    layout->addWidget(forecastNote_);

    // QComboBox::activated is sent for a choice made by the user and not when code changes the
    // current item, so ShowEvaluation can set the box without coming back here.
    connect(rules_, &QComboBox::activated, this, [this](int item) {
        const auto id = static_cast<RuleSetId>(rules_->itemData(item).toInt());
        try {
            session_.SetRules(id);
        } catch (const pavona::Error& e) {
            Fail(ui::FromStd(e.what()));
        }
        // Runs after a failure as well: the box already shows the user's choice, and this sets it
        // back to the rule set that session_ actually reports.
        ShowEvaluation();
    });
    // Unlike activated, toggled is also sent when code changes the box. ShowEvaluation therefore
    // blocks the signals of lift_ while setting it.
    connect(lift_, &QCheckBox::toggled, this, [this](bool on) {
        try {
            session_.SetLift(on);
        } catch (const pavona::Error& e) {
            Fail(ui::FromStd(e.what()));
        }
        // As with the rule set, a refused change must not leave the box showing a state that
        // session_ does not have.
        ShowEvaluation();
    });
    connect(target_, &QSpinBox::valueChanged, this, [this](int value) {
        try {
            session_.SetTarget(value > 0 ? std::optional<int>(value) : std::nullopt);
        } catch (const pavona::Error& e) {
            Fail(ui::FromStd(e.what()));
        }
        // A new target leaves the header and the notices alone, so only the table is refreshed.
        // Its texts may have become wider or narrower, hence the new column widths.
        model_->Refresh();
        FitColumns();
    });
    return header;
}

// Creates the menus and keeps the actions whose state changes later. It must run before
// ShowTournament, which goes through needTournament_, and before any call of Remember, which
// refills recent_.
void TurnierWindow::CreateMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Datei"));
    QAction* open =
        file->addAction(QStringLiteral("Turnier &öffnen …"), this, &TurnierWindow::ChooseTrf);
    open->setShortcut(QKeySequence::Open);
    QAction* players = file->addAction(QStringLiteral("&Spielerdatei öffnen …"), this,
                                       &TurnierWindow::ChoosePlayers);
    recent_ = file->addMenu(QStringLiteral("&Zuletzt geöffnet"));
    file->addSeparator();
    QAction* save =
        file->addAction(QStringLiteral("Spielerdatei s&peichern unter …"), this, [this] {
            const QString path =
                ChooseOutput(QStringLiteral("Spielerdatei speichern"),
                             QStringLiteral("Spielerdateien (*.csv)"), QStringLiteral(".csv"));
            // ChooseOutput returns an empty path when the dialog is cancelled; the other export
            // actions rely on the same rule.
            if (!path.isEmpty()) {
                SavePlayers(path);
            }
        });
    save->setShortcut(QKeySequence::Save);
    QAction* csv = file->addAction(QStringLiteral("Als &CSV ausgeben …"), this, [this] {
        const QString path =
            ChooseOutput(QStringLiteral("Auswertung als CSV"),
                         QStringLiteral("CSV-Dateien (*.csv)"), QStringLiteral(".csv"));
        if (!path.isEmpty()) {
            ExportCsv(path);
        }
    });
    QAction* json = file->addAction(QStringLiteral("Als &JSON ausgeben …"), this, [this] {
        const QString path =
            ChooseOutput(QStringLiteral("Auswertung als JSON"),
                         QStringLiteral("JSON-Dateien (*.json)"), QStringLiteral(".json"));
        if (!path.isEmpty()) {
            ExportJson(path);
        }
    });
    QAction* report = file->addAction(QStringLiteral("Als &Turniermeldung (XML) ausgeben …"), this,
                                      &TurnierWindow::ChooseReport);
    report->setObjectName(QStringLiteral("ReportAction"));
    file->addSeparator();
    QAction* pdf = file->addAction(QStringLiteral("Als P&DF speichern …"), this, [this] {
        const QString path =
            ChooseOutput(QStringLiteral("Bericht als PDF"), QStringLiteral("PDF-Dateien (*.pdf)"),
                         QStringLiteral(".pdf"));
        if (!path.isEmpty()) {
            WritePdf(path);
        }
    });
    QAction* preview =
        file->addAction(QStringLiteral("Druck&vorschau …"), this, &TurnierWindow::Preview);
    QAction* print = file->addAction(QStringLiteral("D&rucken …"), this, &TurnierWindow::Print);
    print->setShortcut(QKeySequence::Print);
    pagePerPlayer_ = file->addAction(QStringLiteral("&Im Bericht eine Seite je Spieler"));
    // The check mark is read in PrintTo at the moment of output, so it applies alike to the PDF,
    // the preview and the printout.
    pagePerPlayer_->setCheckable(true);
    file->addSeparator();
    QAction* quit = file->addAction(QStringLiteral("&Beenden"), this, &QWidget::close);
    quit->setShortcut(QKeySequence::Quit);
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Bearbeiten"));
    fillFromLists_ = edit->addAction(QStringLiteral("Aus &Wertungsliste ergänzen"), this,
                                     &TurnierWindow::FillFromLists);
    fillFromLists_->setToolTip(QStringLiteral(
        "Füllt aus den eingelesenen Wertungslisten, was weder die Turnierdatei noch die "
        "Spielerdatei angibt"));
    // Only with a database to read from; looked at whenever the menu opens.
    connect(edit, &QMenu::aboutToShow, this, [this] {
        // Worked out at each opening of the menu because the database can appear or vanish while
        // the window is up. FillFromLists checks both conditions again for itself.
        fillFromLists_->setEnabled(session_.Open() && std::filesystem::exists(DatabasePath()));
    });
    // ShowTournament switches these actions together. A new action that reads the tournament
    // belongs in this list, or it stays available with nothing open. fillFromLists_ is left out
    // because its state also depends on the database.
    needTournament_ = {players, save, csv, json, report, pdf, preview, print};
    FillRecent();
}

// Brings the window to a different tournament, or to the state without one. It resets the model
// and empties the detail view, whereas ShowEvaluation redraws the current tournament and leaves
// the chosen player in place.
void TurnierWindow::ShowTournament() {
    ShowStatus(QString());  // nothing of the last file's
    model_->Reset();
    const bool open = session_.Open();
    for (QAction* action : needTournament_) {
        action->setEnabled(open);
    }
    rules_->setEnabled(open);
    lift_->setEnabled(open);
    target_->setEnabled(open);
    // With nothing open, what the header said is cleared by hand, since ShowEvaluation returns at
    // once in this state. Emptying notices_ before ShowNotices hides both the lines and their
    // button.
    if (!open) {
        title_->setText(QStringLiteral("Kein Turnier geöffnet"));
        facts_->clear();
        files_->clear();
        notices_.clear();
        ShowNotices();
        forecastNote_->hide();
        detail_->ShowPlayer(std::nullopt);
        return;
    }
    const QString file = QFileInfo(QFile::decodeName(session_.trfPath().c_str())).fileName();
    setWindowTitle(QStringLiteral("%1 – Pavona Turnierauswertung").arg(file));
    ShowEvaluation();
    detail_->ShowPlayer(std::nullopt);
}

// Redraws what is derived from session_: header, notices, choices, table and detail view. To be
// called after each change that can alter the evaluation; with no tournament open it does nothing,
// so callers need not check.
void TurnierWindow::ShowEvaluation() {
    if (!session_.Open()) {
        return;
    }
    const pavona::Tournament& t = session_.tournament();
    title_->setText(t.name.empty() ? QStringLiteral("(Turnier ohne Namen)") : ui::FromStd(t.name));
    facts_->setText(TournamentFacts(session_));
    // The names of the files; their paths in the tooltip.
    const QString trf = QFile::decodeName(session_.trfPath().c_str());
    const QString players = QFile::decodeName(session_.playersPath().c_str());
    files_->setText(QStringLiteral("Turnierdatei: %1 · Spielerdatei: %2")
                        .arg(QFileInfo(trf).fileName().toHtmlEscaped(),
                             players.isEmpty() ? QStringLiteral("keine")
                                               : QFileInfo(players).fileName().toHtmlEscaped()));
    // The tooltip carries the full paths, one per line, because the label shows just the file
    // names.
    files_->setToolTip(players.isEmpty() ? trf : trf + '\n' + players);
    notices_.clear();
    // Goes in first, so that it is among the few lines ShowNotices puts in the header.
    if (!session_.rulesMessage().empty()) {
        notices_ << ui::FromStd(session_.rulesMessage());
    }
    for (const std::string& notice : session_.Notices()) {
        notices_ << ui::FromStd(notice);
    }
    ShowNotices();
    {
        const QSignalBlocker block(rules_);
        const int item = rules_->findData(static_cast<int>(session_.rules()));
        rules_->setCurrentIndex(item);
        for (int k = 0; k < rules_->count(); ++k) {
            const auto id = static_cast<RuleSetId>(rules_->itemData(k).toInt());
            // Starts from the plain name each time instead of the present item text; otherwise the
            // addition below would be appended again at every refresh.
            QString name = ui::FromStd(pavona::Info(id).name);
            // Marks the rule set that follows from the tournament's date. It need not be the
            // selected one: the user may have picked another, and the mark then stays where it
            // was.
            if (session_.rulesByDate() == id) {
                name += QStringLiteral(" (nach dem letzten Tag)");
            }
            rules_->setItemText(k, name);
        }
    }
    {
        // setChecked sends toggled when the state changes. Unblocked, that would call SetLift and
        // then this method again from within itself.
        const QSignalBlocker block(lift_);
        lift_->setChecked(session_.lift());
    }
    model_->Refresh();
    // Only after Refresh, since the widths are measured from the model's current texts.
    FitColumns();
    detail_->Refresh();
}

// Fills the header from notices_: at most kShown shortened lines, then a count of the rest. Five
// notices give three lines and "… und 2 weitere". The button always counts all of them, and
// ShowAllNotices shows them at full length.
void TurnierWindow::ShowNotices() {
    constexpr int kShown = 3;
    QStringList lines;
    for (const QString& notice : notices_.mid(0, kShown)) {
        // Escaped after shortening and before joining: the label reads HTML, so the notice must
        // lose its special characters while the <br> between the lines stays markup.
        lines << ShortNotice(notice).toHtmlEscaped();
    }
    if (notices_.size() > kShown) {
        lines << QStringLiteral("… und %1 weitere").arg(notices_.size() - kShown);
    }
    noticesShort_->setText(
        QStringLiteral("<span style=\"color:#9C4A00\">%1</span>").arg(lines.join("<br>")));
    // Hidden when there is nothing to say, so the header does not keep an empty row.
    noticesShort_->setVisible(!notices_.isEmpty());
    noticesButton_->setText(QStringLiteral("&Meldungen (%1) …").arg(notices_.size()));
    noticesButton_->setVisible(!notices_.isEmpty());
}

// Shows the complete notices, including the player lists that ShortNotice cuts out. The text field
// takes plain text, so nothing is escaped here. The dialog lives on the stack, which works because
// exec() returns only after it has been closed.
void TurnierWindow::ShowAllNotices() {
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("NoticesDialog"));
    dialog.setWindowTitle(QStringLiteral("Meldungen zur Auswertung"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* text = new QPlainTextEdit(notices_.join(QStringLiteral("\n\n")));
    text->setObjectName(QStringLiteral("NoticesText"));
    text->setAccessibleName(QStringLiteral("Meldungen"));
    text->setReadOnly(true);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("&Schließen"));
    // The Close button has the reject role, so a click on it arrives as rejected and not as
    // accepted.
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    const QRect screen = this->screen()->availableGeometry();
    dialog.resize(std::min(760, screen.width() * 9 / 10), std::min(520, screen.height() * 8 / 10));
    dialog.exec();
}

// First decides which forecast columns apply, then fits the width of those that are visible. With
// rounds left there are three cases: a classic rule set hides all three columns and shows a note;
// a coefficient that depends on the number of games shows all three without a note; otherwise just
// the Forecast column is hidden and a note says why. With no rounds left, columns and note are all
// hidden.
void TurnierWindow::FitColumns() {
    using C = PlayerTableModel;
    const pavona::RuleSetInfo& rules = pavona::Info(session_.rules());
    // Under Klassisch there is no forecast; where the coefficient does not depend on the
    // number of games, the forecast would always be the new rating.
    const bool running = session_.Running() && !rules.classic;
    table_->setColumnHidden(C::Forecast, !running || !rules.coefficientByGames);
    table_->setColumnHidden(C::ToHold, !running);
    table_->setColumnHidden(C::ToReach, !running);
    if (running && !rules.coefficientByGames) {
        // Both names go in through a single arg call. With two calls in a row, a "%2" inside the
        // first name would be replaced by the second.
        forecastNote_->setText(
            QStringLiteral("Ohne Spalte „Prognose“: unter %1 hängt %2 nicht von der Zahl der "
                           "Partien ab; enden die restlichen Partien wie erwartet, bleibt es bei "
                           "„Neu“. „Zum Halten“ und „Zum Ziel“ nennen die nötigen Punkte.")
                .arg(ui::FromStd(rules.name), ui::FromStd(rules.coefficientSymbol)));
    } else if (session_.Running() && rules.classic) {
        forecastNote_->setText(QStringLiteral(
            "Keine Prognose: die klassische Auswertung kennt keine restlichen Runden."));
    }
    // Repeats the conditions of the two branches above. In the remaining cases the label may still
    // hold an old text, which does not matter while it is hidden.
    forecastNote_->setVisible(session_.Running() && (rules.classic || !rules.coefficientByGames));
    // Each column as wide as its widest text: measured here from the model's texts, since the
    // view's own resizing asks the delegate for every cell and takes most of an edit's time.
    const QFontMetrics cells(table_->font());
    const QFontMetrics heading(table_->horizontalHeader()->font());
    // The style's margin plus one pixel on each side, and six pixels to spare: a margin of 2 gives
    // 2 * (2 + 1) + 6 = 12. The heading gets its own allowance below, with room for the sort
    // arrow.
    const int padding = 2 * (table_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + 6;
    const int indicator = table_->style()->pixelMetric(QStyle::PM_HeaderMarkSize) + 12;
    for (int c = 0; c < PlayerTableModel::ColumnCount; ++c) {
        if (table_->isColumnHidden(c)) {
            continue;
        }
        // The heading sets the smallest width, so a table without rows still shows its titles in
        // full. Rows are read from model_ and not from the sorted proxy, since their order makes
        // no difference to the maximum.
        int width = heading.horizontalAdvance(model_->Header(c)) + indicator;
        for (int row = 0; row < model_->rowCount(); ++row) {
            width = std::max(width, cells.horizontalAdvance(model_->Text(row, c)) + padding);
        }
        table_->setColumnWidth(c, width);
    }
}

void TurnierWindow::ShowStatus(const QString& text) {
    status_->setText(text);
}

QString TurnierWindow::statusText() const {
    return status_->text();
}

// Common way to report an error: the status line keeps it after the box is gone. SavePlayers and
// ExportReport recognise a failed WriteText by the count from ui::ErrorsShown, so a failure there
// must be shown through ui::ShowError, as it is here.
void TurnierWindow::Fail(const QString& message) {
    ShowStatus(message);
    ui::ShowError(message);
}

// Loads the tournament and rebuilds the window around it. Unsaved edits are not asked about here;
// the file dialog, the recent menu and the drop do that beforehand. After an error it returns
// before the view or the recent list is touched.
void TurnierWindow::OpenTrf(const QString& path) {
    try {
        session_.OpenTrf(Path(path));
    } catch (const pavona::Error& e) {
        Fail(ui::FromStd(e.what()));
        return;
    }
    ShowTournament();
    Remember(path);
    // Last, because ShowTournament clears the status line.
    ShowStatus(QStringLiteral("%1 geöffnet: %2 Spieler")
                   .arg(QFileInfo(path).fileName())
                   .arg(session_.tournament().players.size()));
}

// Adds a players file to the open tournament. ShowEvaluation is enough afterwards, since the
// tournament stays the same and the selected player can remain in view.
void TurnierWindow::OpenPlayers(const QString& path) {
    try {
        session_.OpenPlayers(Path(path));
    } catch (const pavona::Error& e) {
        Fail(ui::FromStd(e.what()));
        return;
    }
    ShowEvaluation();
    Remember(path);
    ShowStatus(QStringLiteral("Spielerdatei %1 gelesen").arg(QFileInfo(path).fileName()));
}

// Writes the players file, CSV, JSON, XML and PDF outputs alike, so the list of protected files
// below holds for each of them. It returns nothing: a caller that must know whether the write
// worked compares ui::ErrorsShown before and after.
void TurnierWindow::WriteText(const QString& path, const std::string& text) {
    try {
        // Never over the files the tournament was read from, nor over the lists.
        pavona::base::ReplaceFile(
            Path(path), text,
            {{session_.trfPath()},
             {session_.playersPath()},
             {pavona::lists::DefaultDatabasePath().string(), "die Datenbank der Wertungslisten"}});
    } catch (const pavona::Error& e) {
        Fail(ui::FromStd(e.what()));
        return;
    }
    ShowStatus(QStringLiteral("%1 geschrieben").arg(QFileInfo(path).fileName()));
}

// The edits count as saved only if no error box came up during the write. With two errors shown
// before and three after, MarkSaved is skipped and ConfirmDiscard will ask again.
void TurnierWindow::SavePlayers(const QString& path) {
    const int before = ui::ErrorsShown();
    WriteText(path, session_.PlayersCsv());
    if (ui::ErrorsShown() == before) {
        session_.MarkSaved();
    }
}

// Returns true when the caller may go on and replace or close the tournament: there was nothing
// unsaved, the edits were written, or the user chose to drop them. It discards nothing itself, so
// edits survive if the caller's next step is cancelled.
bool TurnierWindow::ConfirmDiscard() {
    if (!session_.Unsaved()) {
        return true;
    }
    QMessageBox box(QMessageBox::Question, windowTitle(),
                    QStringLiteral("Die Änderungen in der Tabelle sind noch nicht als "
                                   "Spielerdatei gespeichert."),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("UnsavedQuestion"));
    box.button(QMessageBox::Save)->setText(QStringLiteral("&Speichern …"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("&Verwerfen"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("&Abbrechen"));
    // Return and Escape keep the edits: saving or dropping them is asked for by name.
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
        case QMessageBox::Save: {
            const QString path =
                ChooseOutput(QStringLiteral("Spielerdatei speichern"),
                             QStringLiteral("Spielerdateien (*.csv)"), QStringLiteral(".csv"));
            // Cancelling the file dialog counts as cancelling the whole question, not as consent
            // to lose the edits.
            if (path.isEmpty()) {
                return false;
            }
            SavePlayers(path);
            // Asks session_ instead of assuming success: after a failed write the edits are still
            // unsaved and the caller must stop.
            return !session_.Unsaved();
        }
        case QMessageBox::Discard:
            return true;
        default:
            return false;
    }
}

// The menu's quit action also ends up here, since it calls close(). Ignoring the event keeps the
// window open.
void TurnierWindow::closeEvent(QCloseEvent* event) {
    if (ConfirmDiscard()) {
        event->accept();
    } else {
        event->ignore();
    }
}

// Writes the evaluation, not the players file; unlike SavePlayers it leaves the edits marked as
// unsaved. The same goes for ExportJson.
void TurnierWindow::ExportCsv(const QString& path) {
    WriteText(path, session_.Csv());
}

void TurnierWindow::ExportJson(const QString& path) {
    WriteText(path, session_.Json());
}

// Leads up to the report in three steps: a draft, the dialog for UUID and sender, then the path.
// The one try block covers them all, so an error in finding the UUID or building the draft ends
// the process before a path is asked for.
void TurnierWindow::ChooseReport() {
    namespace t = pavona::tournament;
    try {
        const t::UuidChoice choice = t::ChooseTournamentUuid(t::DefaultUuidStore(), session_.trf());
        t::DsbReportOptions draft;
        // The draft exists for its check and its notices, which the dialog shows. Its text is
        // thrown away, so using the same UUID for the file has no effect on what ExportReport
        // later writes.
        draft.tournamentUuid = choice.uuid;
        draft.fileUuid = choice.uuid;
        const t::DsbReport report =
            session_.Report(draft, database_);  // refuses what cannot be a report
        ReportDialog dialog(choice, session_.trf().arbiter, report.notices, this);
        // Cancelling here leaves nothing behind: no file has been written and no UUID remembered.
        if (dialog.exec() != QDialog::Accepted) {
            return;
        }
        const QString path =
            ChooseOutput(QStringLiteral("Turniermeldung speichern"),
                         QStringLiteral("Turniermeldungen (*.xml)"), QStringLiteral(".xml"));
        if (!path.isEmpty()) {
            // UUID and sender are read from the dialog, whose values take precedence over the
            // suggestion in choice.
            ExportReport(path, dialog.uuid(), dialog.sender());
        }
    } catch (const pavona::Error& e) {
        Fail(ui::FromStd(e.what()));
    }
}

// Builds the report, writes it and only then remembers the tournament's UUID. The order ensures
// that a UUID is not stored for a report that could not be built or written.
void TurnierWindow::ExportReport(const QString& path, const std::string& uuid,
                                 const std::string& sender) {
    namespace t = pavona::tournament;
    std::string text;
    try {
        t::DsbReportOptions options;
        options.tournamentUuid = uuid;
        // Each export gets a new UUID for the file, while the tournament's UUID stays the one
        // passed in; two exports of one tournament thus differ in the first and agree in the
        // second.
        options.fileUuid = t::NewUuid();
        options.sender = sender;
        text = session_.Report(options, database_).xml;
    } catch (const pavona::Error& e) {
        Fail(ui::FromStd(e.what()));
        return;
    }
    const int before = ui::ErrorsShown();
    WriteText(path, text);
    // WriteText has already shown the error, so there is nothing to add; going on would remember
    // the UUID without a file.
    if (ui::ErrorsShown() != before) {
        return;
    }
    try {
        t::RememberTournamentUuid(t::DefaultUuidStore(), session_.trf(), uuid);
    } catch (const pavona::Error& e) {
        // The file is already in place at this point. The error concerns just the remembered UUID,
        // and the return keeps its message in the status line.
        Fail(ui::FromStd(e.what()));
        return;
    }
    ShowStatus(QStringLiteral("%1 geschrieben, Turnier-UUID %2")
                   .arg(QFileInfo(path).fileName(), ui::FromStd(uuid)));
}

// QPagedPaintDevice is the common base of QPrinter and QPdfWriter, so PDF, preview and printout
// come from the same drawing code.
void TurnierWindow::PrintTo(QPagedPaintDevice& printer) {
    PrintReport(printer, session_, *model_, pagePerPlayer_->isChecked());
}

// Rendered into memory first and then written as every output is: a failed or short write leaves
// the old file whole, and the opened files are never replaced by a report.
void TurnierWindow::WritePdf(const QString& path) {
    // Declared outside the inner block, whose end destroys the writer and the buffer before the
    // bytes are examined.
    QByteArray bytes;
    {
        // The page as the printer lays it out for a PDF, so that the file and the print agree.
        QPrinter printer(QPrinter::HighResolution);
        // Nothing is printed with this object. It supplies the resolution and page layout, which
        // are copied to the QPdfWriter that does the drawing.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(printer.resolution());
        writer.setPageLayout(printer.pageLayout());
        writer.setTitle(ui::FromStd(session_.tournament().name));
        PrintTo(writer);
    }
    // An empty result means that nothing was drawn. Without this check WriteText would be handed
    // an empty text and could replace an existing report with it.
    if (bytes.isEmpty()) {
        Fail(QStringLiteral("Der Bericht für „%1“ ist leer geblieben").arg(path));
        return;
    }
    // toStdString goes by the length of the array, so zero bytes inside the PDF do not cut it
    // short.
    WriteText(path, bytes.toStdString());
}

void TurnierWindow::Preview() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Druckvorschau"));
    // The dialog sends paintRequested when it opens and again when the page setup changes, so the
    // report is drawn anew each time, onto the printer that comes with the signal.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* p) { PrintTo(*p); });
    dialog.resize(1000, 900);
    dialog.exec();
}

void TurnierWindow::Print() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    // The dialog stores the chosen printer and page settings in printer; drawing therefore starts
    // after it has been accepted.
    if (dialog.exec() == QDialog::Accepted) {
        PrintTo(printer);
    }
}

void TurnierWindow::ChooseTrf() {
    // The question comes before the file dialog. If the user agrees to drop the edits but then
    // cancels the file dialog, nothing is opened and the edits are still there.
    if (!ConfirmDiscard()) {
        return;
    }
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Turnierdatei öffnen"), DialogDirectory(),
        QStringLiteral("Turnierdateien (*.trf *.txt *.xml);;Alle Dateien (*)"));
    if (!path.isEmpty()) {
        OpenTrf(path);
    }
}

void TurnierWindow::ChoosePlayers() {
    if (!ConfirmDiscard()) {
        return;
    }
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Spielerdatei öffnen"), DialogDirectory(),
        QStringLiteral("Spielerdateien (*.csv *.txt);;Alle Dateien (*)"));
    if (!path.isEmpty()) {
        OpenPlayers(path);
    }
}

// Asks for an output path and suggests the tournament's name in DialogDirectory. completeBaseName
// removes just the last suffix: for "open.2026.trf" and ".csv" the suggestion is "open.2026.csv".
// Returns an empty string on cancel.
QString TurnierWindow::ChooseOutput(const QString& title, const QString& filter,
                                    const QString& suffix) {
    const QString base =
        QFileInfo(QFile::decodeName(session_.trfPath().c_str())).completeBaseName();
    QString path = QFileDialog::getSaveFileName(
        this, title, QDir(DialogDirectory()).filePath(base + suffix), filter);
    // Adds the suffix only to a name without one: "liste" becomes "liste.csv", while "liste.txt"
    // stays as typed. The first test keeps a cancelled dialog from turning into a file named just
    // ".csv".
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) {
        path += suffix;
    }
    return path;
}

// Puts a tournament at the top of the recent list. One that is already in it moves up instead of
// appearing twice; a new one on a full list of eight makes nine, and the oldest is dropped.
void TurnierWindow::Remember(const QString& path) {
    // Stored as an absolute path, since the program may next be started from another directory.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (absolute.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) {
        return;  // the list is of tournaments
    }
    QSettings settings = Settings();
    QStringList files = settings.value(kRecentKey).toStringList();
    files.removeAll(absolute);
    files.prepend(absolute);
    while (files.size() > kRecentFiles) {
        files.removeLast();
    }
    settings.setValue(kRecentKey, files);
    // FillRecent reads the list back from the settings, so it has to follow setValue.
    FillRecent();
}

// Start folder for the file dialogs: that of the open tournament, else that of the last one
// opened, else an empty string, which leaves the choice to Qt.
QString TurnierWindow::DialogDirectory() const {
    if (session_.Open()) {
        return QFileInfo(QFile::decodeName(session_.trfPath().c_str())).absolutePath();
    }
    const QStringList files = recentFiles();
    return files.isEmpty() ? QString() : QFileInfo(files.first()).absolutePath();
}

QStringList TurnierWindow::recentFiles() const {
    return Settings().value(kRecentKey).toStringList();
}

// Rebuilds the submenu from the stored list. Each entry holds its own copy of the path, because
// the loop variable is gone by the time it is clicked, and asks about unsaved edits before
// opening.
void TurnierWindow::FillRecent() {
    recent_->clear();
    const QStringList files = recentFiles();
    for (const QString& file : files) {
        recent_->addAction(file, this, [this, file] {
            if (ConfirmDiscard()) {
                OpenTrf(file);
            }
        });
    }
    recent_->setEnabled(!files.isEmpty());
}

void TurnierWindow::ShowSelected() {
    const QModelIndex current = table_->selectionModel()->currentIndex();
    if (!current.isValid()) {
        detail_->ShowPlayer(std::nullopt);
        return;
    }
    // The table's rows follow the sorting, while the detail view expects the player's place in the
    // session. When sorted by name, the first row may be row 6 of the model, and 6 is what must be
    // passed on.
    detail_->ShowPlayer(static_cast<std::size_t>(sorted_->mapToSource(current).row()));
}

// Sets the database to be used in place of the default. It is opened once as a check, so that an
// unreadable one is reported now and not at the first lookup; the path is kept even if that check
// fails.
void TurnierWindow::UseDatabase(const std::filesystem::path& path) {
    database_ = path;
    try {
        pavona::lists::Database check(path, pavona::lists::Database::Mode::ReadOnly);
    } catch (const pavona::Error& e) {
        Fail(ui::FromStd(e.what()));
    }
}

// An empty database_ means that none was set. FillFromLists, OpenLists and the edit menu ask here,
// so that they agree on the file.
std::filesystem::path TurnierWindow::DatabasePath() const {
    return database_.empty() ? pavona::lists::DefaultDatabasePath() : database_;
}

// Returns null when there is no database file, which is an ordinary state, and throws when an
// existing one cannot be opened. Callers have to handle both.
std::unique_ptr<pavona::lists::Database> TurnierWindow::OpenLists() {
    const std::filesystem::path path = DatabasePath();
    if (!std::filesystem::exists(path)) {
        return nullptr;
    }
    return std::make_unique<pavona::lists::Database>(path, pavona::lists::Database::Mode::ReadOnly);
}

// Fills gaps for all players at once, in contrast to ListMenu, which takes one entry for one
// player. The outcome is shown twice: briefly in the status line and with the open cases in a
// message box.
void TurnierWindow::FillFromLists() {
    if (!session_.Open()) {
        return;
    }
    pavona::tournament::ListFill fill;
    try {
        if (!std::filesystem::exists(DatabasePath())) {
            // Thrown so that a missing database takes the same path to Fail as an error while
            // reading it.
            throw pavona::Error("Keine Wertungslisten eingelesen (" + DatabasePath().string() +
                                "); pavona-liste liest sie ein");
        }
        fill = session_.FillFromLists(DatabasePath());
    } catch (const pavona::Error& e) {
        Fail(ui::FromStd(e.what()));
        return;
    }
    ShowEvaluation();
    QString summary =
        QStringLiteral("Aus den Wertungslisten: Werte bei %1 Spielern ergänzt").arg(fill.players);
    if (!fill.list.empty()) {
        summary += QStringLiteral(" (%1)").arg(ui::FromStd(fill.list));
    }
    // Each notice stands for something that was not filled in. With 12 players filled and 3
    // notices the summary ends in "Werte bei 12 Spielern ergänzt", the list name in parentheses if
    // there is one, and "; 3 offen".
    if (!fill.notices.empty()) {
        summary += QStringLiteral("; %1 offen").arg(fill.notices.size());
    }
    ShowStatus(summary);
    QStringList lines;
    for (const std::string& line : fill.notices) {
        lines << ui::FromStd(line);
    }
    // Created on the heap because open() returns at once, unlike exec(). A box on the stack would
    // be destroyed as soon as this method ends; WA_DeleteOnClose removes this one after it has
    // been closed.
    auto* box =
        new QMessageBox(QMessageBox::Information, QStringLiteral("Aus Wertungsliste ergänzen"),
                        summary + '.', QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("ListFillReport"));
    box->button(QMessageBox::Ok)->setText(QStringLiteral("&OK"));
    if (!lines.isEmpty()) {
        box->setInformativeText(QStringLiteral("Nicht ergänzt:\n") + lines.join('\n'));
    }
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// Builds the context menu for one player, given as a row of the model and not of the sorted table.
// It returns a menu even when nothing was found. The menu belongs to the window; ShowListMenu
// arranges for it to be deleted on closing.
QMenu* TurnierWindow::ListMenu(std::size_t player) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("ListMenu"));
    std::vector<pavona::lists::Player> entries;
    try {
        // The database is open just for this lookup. The entries are held in their own vector, so
        // the menu can be built after it has been closed.
        if (const auto lists = OpenLists()) {
            entries = session_.ListEntries(*lists, player);
        }
    } catch (const pavona::Error& e) {
        // Goes to the status line without an error box; the menu still opens, with its single
        // disabled entry.
        ShowStatus(ui::FromStd(e.what()));
    }
    if (entries.empty()) {
        menu->addAction(QStringLiteral("Kein passender Eintrag in den Wertungslisten"))
            ->setEnabled(false);
        return menu;
    }
    for (const pavona::lists::Player& entry : entries) {
        QStringList parts = {ui::FromStd(pavona::lists::SourceName(entry.source)),
                             ui::FromStd(entry.name)};
        // A DWZ is listed only for entries from the DWZ list. With an index it reads "DWZ
        // 1850-42", without one "DWZ 1850". The values that follow are left out when the entry
        // lacks them.
        if (entry.source == pavona::lists::RatingSystem::Dwz && entry.dwz) {
            parts << (entry.index ? QStringLiteral("DWZ %1-%2").arg(*entry.dwz).arg(*entry.index)
                                  : QStringLiteral("DWZ %1").arg(*entry.dwz));
        }
        if (entry.elo) {
            parts << QStringLiteral("Elo %1").arg(*entry.elo);
        }
        if (entry.fideK) {
            parts << QStringLiteral("K %1").arg(*entry.fideK);
        }
        if (entry.birthYear) {
            parts << QStringLiteral("geb. %1").arg(*entry.birthYear);
        }
        if (!entry.club.empty()) {
            parts << ui::FromStd(entry.club);
        }
        // player and entry are captured by value: popup() returns before the user chooses, and by
        // then the vector of entries no longer exists.
        menu->addAction(parts.join(QStringLiteral(" · ")), this, [this, player, entry] {
            try {
                session_.TakeListEntry(player, entry);
            } catch (const pavona::Error& e) {
                Fail(ui::FromStd(e.what()));
                // Returns without redrawing, so the error message stays in the status line.
                return;
            }
            ShowEvaluation();
            ShowStatus(QStringLiteral("Werte aus der Wertungsliste übernommen"));
        });
    }
    return menu;
}

// For a table, Qt gives the position in coordinates of the viewport, which is what indexAt
// expects. Mapping it to the screen must therefore start from the viewport too, or the menu would
// be off by the height of the header. A click beside the rows opens no menu.
void TurnierWindow::ShowListMenu(const QPoint& position) {
    const QModelIndex at = table_->indexAt(position);
    if (!at.isValid()) {
        return;
    }
    QMenu* menu = ListMenu(static_cast<std::size_t>(sorted_->mapToSource(at).row()));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(table_->viewport()->mapToGlobal(position));
}

// Accepts anything that carries URLs; which of them can be used is decided in dropEvent.
void TurnierWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

// A tournament first, then a players file, whichever order they come in.
void TurnierWindow::dropEvent(QDropEvent* event) {
    // Sorts the dropped files by suffix: "csv" in any case is a players file, any other local file
    // is taken for a tournament. If "spieler.csv" and "open.trf" are dropped together, the
    // tournament is opened first, so that the players file is read into it and not into the one
    // before.
    QStringList tournaments;
    QStringList players;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (!url.isLocalFile()) {
            continue;
        }
        const QString path = url.toLocalFile();
        (QFileInfo(path).suffix().compare(QStringLiteral("csv"), Qt::CaseInsensitive) == 0
             ? players
             : tournaments)
            .append(path);
    }
    // Asked once for the whole drop and before the first file is opened. A drop without local
    // files changes nothing, so it raises no question.
    if ((!tournaments.isEmpty() || !players.isEmpty()) && !ConfirmDiscard()) {
        return;
    }
    // Several tournaments are opened one after another, each replacing the last, so the players
    // files below are applied to whichever is open at the end.
    for (const QString& path : tournaments) {
        OpenTrf(path);
    }
    for (const QString& path : players) {
        OpenPlayers(path);
    }
    event->acceptProposedAction();
}

}  // namespace turnier
