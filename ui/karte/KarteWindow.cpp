/*
 * A main window keeps one player's rating card and shows it as a table, a rating chart, notices
 * and answers about a planned tournament. Menus, fields, dialogs and dropped files change the
 * shared session_; Refresh then evaluates it and redraws the views from session_.chain(). Table
 * rows carry an index into session_.card.events, which is how row actions find their tournament.
 * Parsing and loading errors are thrown as pavona::Error and turned into messages by the handlers.
 * Cards and exports are built in memory and leave through Write, while saved_ keeps the bytes that
 * tell whether the card has changed.
 */
#include "ui/karte/KarteWindow.h"

#include <QApplication>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QScatterSeries>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QSvgGenerator>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <filesystem>
#include <vector>

#include "base/Errors.h"
#include "card/Format.h"
#include "lists/Club.h"
#include "settings/ProfileFile.h"
#include "settings/StoreEntry.h"
#include "ui/Suche.h"
#include "ui/SucheListen.h"
#include "ui/toolkit/Errors.h"
#include "ui/toolkit/Text.h"

namespace karte {

namespace pc = pavona::card;

namespace {

// Reads the bytes as UTF-8, as fromStdString does; text for the widgets passes through here.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// File names take encodeName's route and not toStdString's, because the 8-bit form that native
// file functions expect can differ from UTF-8 on some platforms.
std::string Path(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// A missing day becomes an empty field, which DayFromField reads back as no day, so showing and
// parsing agree.
QString DayText(const std::optional<pavona::Date>& d) {
    return d ? Q(pc::GermanDay(*d)) : QString();
}

// An empty text is no day; anything else must be one.
std::optional<pavona::Date> DayFromField(const QString& text, const char* what) {
    // Blanks count as empty too, so clearing a field with spaces left in it still removes the day.
    if (text.trimmed().isEmpty()) {
        return std::nullopt;
    }
    const std::optional<pavona::Date> d = pc::ParseDay(text.toStdString());
    // The caller's label in what starts the message, so one parser serves several fields and the
    // user still sees which of them is wrong.
    if (!d) {
        throw pavona::Error(std::string(what) + ": " + pavona::base::Quoted(text.toStdString()) +
                            " ist kein Datum (TT.MM.JJJJ)");
    }
    return d;
}

// The chart's x value for a day. Noon local time, rather than midnight, keeps the point on its
// calendar day when clocks change during the night.
qint64 Msecs(const pavona::Date& d) {
    return QDateTime(QDate(d.year, d.month, d.day), QTime(12, 0)).toMSecsSinceEpoch();
}

// "5x1900" or "1850 1920 2010".
std::vector<int> PlannedOpponents(const QString& text) {
    // Reads both forms into one rating per game. "5x1900" has its x at position 1, so the left
    // part gives 5 games, the right part 1900, and the result is five times 1900. "1850 1920 2010"
    // has no x and gives three entries. Blank text gives an empty list; ShowAnswers tests for that
    // before it calls.
    const QString t = text.trimmed();
    std::vector<int> out;
    const qsizetype x = t.indexOf(QLatin1Char('x'));
    bool ok1 = false;
    bool ok2 = false;
    // An x at position 0 has no number of games before it. It falls through to the list below,
    // where "x1900" fails as a number and is reported there.
    if (x > 0) {
        const int games = t.left(x).trimmed().toInt(&ok1);
        const int average = t.mid(x + 1).trimmed().toInt(&ok2);
        // The limits are 1 to 99 games and 1 to 3000 for the average. They are checked before the
        // vector is built, since a negative count cast to size_t would ask for an enormous
        // allocation.
        if (!ok1 || !ok2 || games < 1 || games > 99 || average < 1 || average > 3000) {
            throw pavona::Error("Geplant: " + pavona::base::Quoted(t.toStdString()) +
                                " ist nicht Partien x Schnitt (etwa 5x1900)");
        }
        return std::vector<int>(static_cast<std::size_t>(games), average);
    }
    // SkipEmptyParts lets several blanks stand between two ratings without producing an empty part
    // that would fail as a number.
    for (const QString& part : t.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int r = part.toInt(&ok1);
        if (!ok1 || r < 1 || r > 3000) {
            throw pavona::Error("Geplant: " + pavona::base::Quoted(part.toStdString()) +
                                " ist keine Wertungszahl");
        }
        out.push_back(r);
    }
    return out;
}

// The column after the cells of a chain row, which take 0 to 12. It has to equal the number of
// entries from pc::RowHeader and pc::RowCells; if these grow, the label, the status text and the
// table's column count no longer meet.
constexpr int kStatusColumn = 13;

}  // namespace

// Builds the widgets first and fills them last: Refresh writes to the header fields, the table,
// the chart, both answer labels and the notices, so these must exist before it runs.
KarteWindow::KarteWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Pavona Spielerkarte"));
    setAcceptDrops(true);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(CreateHeader());
    // The table across the top, the course and the what-if below it side by side.
    auto* split = new QSplitter(Qt::Vertical, central);
    table_ = new QTableWidget(0, kStatusColumn + 1, split);
    QStringList header;
    for (const std::string& h : pc::RowHeader()) {
        header << Q(h);
    }
    header << QStringLiteral("Status");
    table_->setHorizontalHeaderLabels(header);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->verticalHeader()->hide();
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    table_->setWordWrap(false);
    table_->horizontalHeader()->setStretchLastSection(true);
    // For a scroll area such as this table, Qt reports the position in viewport coordinates.
    // RowMenu relies on that when it looks up the row and places the menu.
    connect(table_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { RowMenu(at); });
    auto* lower = new QWidget(split);
    auto* lowerLayout = new QHBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    chart_ = new QChart();
    chart_->setTitle(QStringLiteral("Verlauf der DWZ"));
    chart_->legend()->setAlignment(Qt::AlignBottom);
    chartView_ = new QChartView(chart_, lower);
    chartView_->setRenderHint(QPainter::Antialiasing);
    chartView_->setMinimumSize(480, 300);
    lowerLayout->addWidget(chartView_, 3);
    lowerLayout->addWidget(CreateWhatIf(), 2);
    // Both widgets already have the splitter as parent; adding them again fixes their order, table
    // at index 0 and lower part at index 1, which the stretch factors below refer to.
    split->addWidget(table_);
    split->addWidget(lower);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    layout->addWidget(split, 1);
    notices_ = new QLabel(central);
    notices_->setWordWrap(true);
    layout->addWidget(notices_);
    setCentralWidget(central);
    status_ = new QLabel(this);
    statusBar()->addWidget(status_, 1);
    CreateMenus();
    // Never larger than the screen it opens on (a 1024 × 768 laptop included).
    const QRect screen = this->screen()->availableGeometry();
    // With 1024 × 768 available this gives 921 × 691, nine tenths rounded down; from about 1423 ×
    // 889 upwards the fixed 1280 × 800 wins.
    resize(std::min(1280, screen.width() * 9 / 10), std::min(800, screen.height() * 9 / 10));
    Refresh();
    // The state after the first evaluation is the baseline for Unsaved, so a window that was just
    // opened and not touched closes without a question.
    saved_ = session_.Save();
}

// The fields' signals (a focus lost while closing) must not reach a half-destroyed window.
KarteWindow::~KarteWindow() {
    // The search covers children at any depth, and disconnecting by receiver also removes the
    // lambdas connected with this window as their context. It has to happen here, because the base
    // class deletes the children after this class's members are already gone.
    for (QObject* child : findChildren<QObject*>()) {
        QObject::disconnect(child, nullptr, this, nullptr);
    }
}

QWidget* KarteWindow::CreateHeader() {
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    // Creates a label and its edit and stores the edit in the member passed as edit, hence the
    // reference to a pointer. The buddy makes the letter after & in the label jump to the field.
    const auto field = [&](const QString& label, QLineEdit*& edit, int width, const QString& hint) {
        auto* l = new QLabel(label, box);
        edit = new QLineEdit(box);
        edit->setPlaceholderText(hint);
        edit->setMinimumWidth(width);
        edit->setAccessibleName(label);
        l->setBuddy(edit);
        row->addWidget(l);
        row->addWidget(edit);
    };
    field(QStringLiteral("&Spieler:"), player_, 150, QStringLiteral("ID oder Name, Vorname"));
    auto* search = new QPushButton(QStringLiteral("Su&chen… (F3)"), box);
    row->addWidget(search);
    connect(search, &QPushButton::clicked, this, [this] { SearchPlayer(); });
    connect(player_, &QLineEdit::returnPressed, this, [this] {
        const QString text = player_->text().trimmed();
        // Text without a comma is looked up in the rating list as an ID. Text with a comma is a
        // typed name and is taken as it stands, without a lookup; an empty field goes the same way
        // and so clears the player.
        if (!text.isEmpty() && !text.contains(QLatin1Char(','))) {
            TakePlayer(text);
        } else {
            // The key is rebuilt from the text together with the name, so the session does not go
            // on matching the previous player.
            session_.key = pc::KeyFromText(text.toStdString());
            session_.card.player = text.toStdString();
            Refresh();
        }
    });
    field(QStringLiteral("S&tart:"), start_, 80, QStringLiteral("1850-45"));
    field(QStringLiteral("&Geburtsjahr:"), birth_, 50, QStringLiteral("1961"));
    field(QStringLiteral("&Liste vom:"), listDate_, 80, QStringLiteral("TT.MM.JJJJ"));
    field(QStringLiteral("Letzte &Auswertung:"), lastEvaluation_, 80,
          QStringLiteral("TT.MM.JJJJ oder JJJJWW"));
    // The four fields share one handler that reads all of them, whichever was left.
    // editingFinished comes on Return and when the focus leaves, so half-typed values are not
    // parsed at each keystroke.
    for (QLineEdit* e : {start_, birth_, listDate_, lastEvaluation_}) {
        connect(e, &QLineEdit::editingFinished, this, [this] { ApplyStart(); });
    }
    row->addStretch(1);
    return box;
}

QWidget* KarteWindow::CreateWhatIf() {
    auto* box = new QGroupBox(QStringLiteral("Was wäre, wenn"), this);
    auto* form = new QFormLayout(box);
    planned_ = new QLineEdit(box);
    planned_->setPlaceholderText(QStringLiteral("5x1900 oder 1850 1920 2010"));
    planned_->setAccessibleName(QStringLiteral("Geplantes Turnier"));
    plannedDay_ = new QLineEdit(box);
    plannedDay_->setPlaceholderText(QStringLiteral("TT.MM.JJJJ"));
    plannedDay_->setAccessibleName(QStringLiteral("Letzter Tag des geplanten Turniers"));
    target_ = new QSpinBox(box);
    // 0 stands for no target: as the range's minimum it is shown as the special text, and
    // ShowAnswers turns it into an empty optional.
    target_->setRange(0, 3000);
    target_->setSpecialValueText(QStringLiteral("kein Ziel"));
    target_->setAccessibleName(QStringLiteral("Ziel-DWZ"));
    form->addRow(QStringLiteral("Geplant (Gegner):"), planned_);
    form->addRow(QStringLiteral("Letzter Tag:"), plannedDay_);
    form->addRow(QStringLiteral("Ziel-DWZ:"), target_);
    answer_ = new QLabel(box);
    answer_->setWordWrap(true);
    answer_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(answer_);
    late_ = new QLabel(box);
    late_->setWordWrap(true);
    late_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(late_);
    // The typed text goes into the session unparsed, so even text with an error is kept;
    // ShowAnswers does the parsing. The planned tournament is no event of the card, so the chain
    // need not be evaluated again.
    connect(planned_, &QLineEdit::editingFinished, this, [this] {
        session_.planned = planned_->text().toStdString();
        ShowAnswers();
    });
    connect(plannedDay_, &QLineEdit::editingFinished, this, [this] {
        session_.plannedDay = plannedDay_->text().toStdString();
        ShowAnswers();
    });
    // Unlike the two text fields this reacts to each change of the value, so the answer follows
    // while the arrows are pressed. OpenCard blocks the signal while it sets a loaded target.
    connect(target_, &QSpinBox::valueChanged, this, [this](int value) {
        session_.target = value;
        ShowAnswers();
    });
    return box;
}

void KarteWindow::CreateMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Datei"));
    file->addAction(QStringLiteral("Karte ö&ffnen…"), QKeySequence::Open, this,
                    [this] { ChooseCard(); });
    file->addAction(QStringLiteral("Karte &speichern unter…"), QKeySequence::Save, this, [this] {
        const QString path =
            ChooseOutput(QStringLiteral("Karte speichern"), QStringLiteral("Spielerkarte (*.json)"),
                         QStringLiteral("json"));
        if (!path.isEmpty()) {
            SaveCard(path);
        }
    });
    file->addSeparator();
    // Joins a file dialog to one of the export methods, given as a pointer to member. The inner
    // lambda copies text, filter, suffix and write, since these parameters are gone by the time
    // the menu entry is triggered.
    const auto exportAction = [&](const QString& text, const QString& filter, const QString& suffix,
                                  void (KarteWindow::*write)(const QString&)) {
        file->addAction(text, this, [this, text, filter, suffix, write] {
            const QString path = ChooseOutput(text, filter, suffix);
            if (!path.isEmpty()) {
                (this->*write)(path);
            }
        });
    };
    exportAction(QStringLiteral("Als &CSV speichern…"), QStringLiteral("CSV (*.csv)"),
                 QStringLiteral("csv"), &KarteWindow::ExportCsv);
    exportAction(QStringLiteral("Als &JSON speichern…"), QStringLiteral("JSON (*.json)"),
                 QStringLiteral("json"), &KarteWindow::ExportJson);
    exportAction(QStringLiteral("Als &PDF speichern…"), QStringLiteral("PDF (*.pdf)"),
                 QStringLiteral("pdf"), &KarteWindow::ExportPdf);
    exportAction(QStringLiteral("Verlauf als S&VG speichern…"), QStringLiteral("SVG (*.svg)"),
                 QStringLiteral("svg"), &KarteWindow::ExportSvg);
    file->addSeparator();
    // Quitting goes through close and thus closeEvent, so the question about unsaved changes is
    // asked here as well.
    file->addAction(QStringLiteral("&Beenden"), QKeySequence::Quit, this, &QWidget::close);

    QMenu* events = menuBar()->addMenu(QStringLiteral("&Turniere"));
    events->addAction(QStringLiteral("Turnierdatei &hinzufügen…"),
                      QKeySequence(Qt::CTRL | Qt::Key_T), this, [this] { ChooseFiles(); });
    events->addAction(QStringLiteral("Aus dem &Speicher von Pavona2…"), this,
                      [this] { ChooseStoreEntry(); });
    events->addAction(QStringLiteral("Partien von &Hand…"), QKeySequence(Qt::CTRL | Qt::Key_H),
                      this, [this] { TypeEvent(); });
    events->addSeparator();
    events->addAction(QStringLiteral("&Entfernen"), QKeySequence::Delete, this,
                      [this] { RemoveSelected(); });
    // Beside F3's search: a club's members as the starting point.
    QMenu* players = menuBar()->addMenu(QStringLiteral("S&pieler"));
    players->addAction(QStringLiteral("Spieler &suchen… (F3)"), this, [this] { SearchPlayer(); });
    players->addAction(QStringLiteral("Spieler aus &Verein wählen…"), this, [this] { AskClub(); });
    // The key belongs to this one action, attached to the window itself. The menu entry and the
    // button merely name F3 in their text; a second action with the same shortcut would make the
    // key ambiguous in Qt.
    auto* find = new QAction(this);
    find->setShortcut(Qt::Key_F3);
    connect(find, &QAction::triggered, this, [this] { SearchPlayer(); });
    addAction(find);
}

QString KarteWindow::statusText() const {
    return status_->text();
}

void KarteWindow::ShowStatus(const QString& text) {
    status_->setText(text);
}

// Reports an error twice, in the status line and through ui::ShowError. SaveCard tells a failed
// write by the count of errors shown, so a failure in Write that skipped this call would be taken
// for a successful save.
void KarteWindow::Fail(const QString& message) {
    ShowStatus(message);
    ui::ShowError(message);
}

// Translates a table row into an index into session_.card.events. It gives -1 for a row outside
// the chain, such as the table's -1 for no current row, and passes on a negative index for rows
// that belong to no event. Callers therefore test for less than 0.
int KarteWindow::EventOfRow(int row) const {
    const auto& rows = session_.chain().rows;
    if (row < 0 || row >= static_cast<int>(rows.size())) {
        return -1;
    }
    return rows[static_cast<std::size_t>(row)].event;
}

// Parses the four start fields into the card. An error ends the method before Refresh, so the
// typed text stays in place to be corrected.
void KarteWindow::ApplyStart() {
    try {
        pc::Start& s = session_.card.start;
        const QString startText = start_->text().trimmed();
        if (startText.isEmpty()) {
            s.dwz.reset();
            s.index.reset();
        } else {
            // "1850-45" has its dash at position 4 and gives 1850 and index 45. "1850" has none,
            // so the whole text is the rating. "1850-" has a dash with nothing after it and fails
            // below with the message about the index.
            const qsizetype dash = startText.indexOf(QLatin1Char('-'));
            bool ok = false;
            const int dwz = (dash < 0 ? startText : startText.left(dash)).toInt(&ok);
            // Tested before ok, because with the dash in front the rating part is empty and the
            // conversion has failed too; the more exact message should win.
            if (dash == 0) {
                throw pavona::Error("Start: ein Index ohne DWZ (etwa 1850-45)");
            }
            if (!ok) {
                throw pavona::Error("Start: " + pavona::base::Quoted(startText.toStdString()) +
                                    " ist keine DWZ (etwa 1850-45)");
            }
            s.dwz = dwz;
            // Cleared first, so that changing "1850-45" to "1850" does not leave the old index
            // behind.
            s.index.reset();
            if (dash > 0) {
                const int index = startText.mid(dash + 1).toInt(&ok);
                if (!ok) {
                    throw pavona::Error("Start: der Index fehlt oder ist keine Zahl");
                }
                s.index = index;
            }
        }
        const QString year = birth_->text().trimmed();
        if (year.isEmpty()) {
            s.birthYear.reset();
        } else {
            bool ok = false;
            s.birthYear = year.toInt(&ok);
            if (!ok) {
                throw pavona::Error("Geburtsjahr: " + pavona::base::Quoted(year.toStdString()) +
                                    " ist keine Jahreszahl");
            }
        }
        // The session's key carries the birth year too; it follows the field, also when the field
        // has been emptied.
        session_.key.birthYear = s.birthYear;
        s.listDate = DayFromField(listDate_->text(), "Liste vom");
        // A day, or the list's week JJJJWW (to its Sunday).
        const QString last = lastEvaluation_->text().trimmed();
        bool week = false;
        const int yearWeek = last.toInt(&week);
        // A number of six characters is read as year and week: 202630 is week 30 of 2026 and
        // becomes that week's Sunday. Other text, including an empty field, goes to DayFromField.
        // Once the field has lost the focus, Refresh shows the resulting day in place of the week.
        if (week && last.size() == 6) {
            s.lastEvaluation = pc::SundayOfWeek(yearWeek);
            if (!s.lastEvaluation) {
                throw pavona::Error("Letzte Auswertung: " + last.toStdString() +
                                    " ist keine Woche (JJJJWW)");
            }
        } else {
            s.lastEvaluation = DayFromField(last, "Letzte Auswertung");
        }
    } catch (const pavona::Error& e) {
        Fail(Q(e.what()));
        return;
    }
    Refresh();
}

// The one way from changed data to the screen, called after each change to the card. Evaluate has
// to come first, since the table, the chart and the notices read the chain it produces.
void KarteWindow::Refresh() {
    session_.Evaluate();
    setWindowTitle(session_.card.player.empty()
                       ? QStringLiteral("Pavona Spielerkarte")
                       : QStringLiteral("Pavona Spielerkarte – %1").arg(Q(session_.card.player)));
    const pc::Start& s = session_.card.start;
    const QSignalBlocker b1(start_);
    const QSignalBlocker b2(birth_);
    // A field that has the focus is left alone here and below, so a refresh does not overwrite
    // what is being typed. TakePlayer sets the name itself for that reason.
    if (!player_->hasFocus()) {
        player_->setText(Q(session_.card.player));
    }
    if (!start_->hasFocus()) {
        // A start marked fromFide is shown with index 6 instead of its own index.
        start_->setText(s.dwz ? Q(pc::RatingIndex(s.dwz, s.fromFide ? 6 : s.index)) : QString());
    }
    if (!birth_->hasFocus()) {
        birth_->setText(s.birthYear ? QString::number(*s.birthYear) : QString());
    }
    if (!listDate_->hasFocus()) {
        listDate_->setText(DayText(s.listDate));
    }
    if (!lastEvaluation_->hasFocus()) {
        lastEvaluation_->setText(DayText(s.lastEvaluation));
    }
    ShowTable();
    ShowChart();
    ShowAnswers();
    QStringList notes;
    if (!session_.error().empty()) {
        // The notices are joined to one HTML text, so whatever comes from data is escaped before
        // it goes in.
        notes << QStringLiteral("<b>%1</b>").arg(Q(session_.error()).toHtmlEscaped());
    }
    for (const std::string& n : session_.notices()) {
        notes << Q(n).toHtmlEscaped();
    }
    for (const pc::OfficialValue& v : session_.card.official) {
        // An empty difference means there is nothing to report for this official value; ShowChart
        // uses the same test to choose the marker's colour.
        const std::string diff = pc::OfficialDifference(session_.card, session_.chain(), v);
        if (!diff.empty()) {
            // The arguments are filled in by one call, so a percent sign and digit inside a list's
            // name are not taken for a placeholder. substr(6) drops the first six characters of
            // the difference text and needs it to be at least that long, or it throws
            // std::out_of_range.
            notes << QStringLiteral("Offiziell %1: %2 (%3), die Kette hat dort %4")
                         .arg(Q(pc::GermanDay(v.date)), Q(pc::RatingIndex(v.dwz, v.index)),
                              Q(v.list).toHtmlEscaped(), Q(diff.substr(6)));
        }
    }
    notices_->setText(notes.join(QStringLiteral("<br>")));
    // Hidden when there is nothing to say, so that an empty label takes no room below the
    // splitter.
    notices_->setVisible(!notes.isEmpty());
}

// Fills the table from the evaluated chain, one table row per chain row in the same order, which
// EventOfRow depends on. setItem takes ownership of the new item and deletes the one it replaces.
void KarteWindow::ShowTable() {
    const auto& rows = session_.chain().rows;
    table_->setRowCount(static_cast<int>(rows.size()));
    const QColor liftColour(255, 243, 205);
    const QColor countedColour(235, 235, 235);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const pc::Row& row = rows[r];
        const std::vector<std::string> cells = pc::RowCells(row);
        for (std::size_t c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(Q(cells[c]));
            // Columns 1, 2, 3 and 12 hold text and stay left-aligned, the others are
            // right-aligned. TableHtml repeats these numbers for the PDF, so a change of columns
            // has to be made in both places.
            if (c != 1 && c != 2 && c != 3 && c != 12) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            if (row.kind == pc::RowKind::Lift) {
                item->setBackground(liftColour);
            } else if (row.kind == pc::RowKind::Counted) {
                item->setBackground(countedColour);
            }
            table_->setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
        QString status;
        // Rows with a negative event belong to no tournament and get an empty status.
        if (row.event >= 0) {
            const pc::Event& e = session_.card.events[static_cast<std::size_t>(row.event)];
            // The row's kind tells what the evaluation made of the event, while the event's state
            // tells what was asked for. With Auto the addition shows that the date decided, as in
            // "gewertet (nach Datum)".
            status = row.kind == pc::RowKind::Counted ? QStringLiteral("gewertet")
                                                      : QStringLiteral("offen");
            if (e.state == pc::EventState::Auto) {
                status += QStringLiteral(" (nach Datum)");
            }
            if (e.late) {
                status += QStringLiteral(", nachträglich eingereicht");
            }
        }
        // Set for each row, even with empty text, because setRowCount keeps the items of remaining
        // rows and an old status would otherwise stay visible.
        table_->setItem(static_cast<int>(r), kStatusColumn, new QTableWidgetItem(status));
    }
    table_->resizeColumnsToContents();
}

// Rebuilds the chart from nothing: series are filled first while minimum and maximum are
// collected, then the axes are sized from these and attached.
void KarteWindow::ShowChart() {
    // This deletes the old series. removeAxis below, by contrast, hands the axis back to the
    // caller, which is why each axis is deleted by hand.
    chart_->removeAllSeries();
    for (QAbstractAxis* axis : chart_->axes()) {
        chart_->removeAxis(axis);
        delete axis;
    }
    const pc::Card& card = session_.card;
    const pc::ChainResult& chain = session_.chain();
    auto* course = new QLineSeries();
    course->setName(QStringLiteral("DWZ (Kette)"));
    course->setPointsVisible(true);
    auto* performance = new QScatterSeries();
    performance->setName(QStringLiteral("Leistung"));
    performance->setMarkerSize(9);
    performance->setColor(QColor(46, 139, 87));
    auto* official = new QScatterSeries();
    official->setName(QStringLiteral("offizielle Liste"));
    official->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    official->setMarkerSize(12);
    official->setColor(QColor(30, 80, 200));
    auto* differs = new QScatterSeries();
    differs->setName(QStringLiteral("offiziell, weicht ab"));
    differs->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    differs->setMarkerSize(12);
    differs->setColor(QColor(200, 40, 40));
    // The last day of the first row that is not already counted. It places the starting rating
    // when the card has neither a last evaluation nor a list date.
    std::optional<pavona::Date> first;
    for (const pc::Row& row : chain.rows) {
        if (row.kind != pc::RowKind::Counted) {
            first = row.lastDay;
            break;
        }
    }
    // The last evaluation takes precedence over the list date as the day of the starting point.
    const std::optional<pavona::Date> startDay =
        card.start.lastEvaluation ? card.start.lastEvaluation : card.start.listDate;
    // Without any day there is no place on the time axis, so the point is left out; the starting
    // rating still widens the y range below.
    if (card.start.dwz && (startDay || first)) {
        course->append(static_cast<qreal>(Msecs(startDay ? *startDay : *first)), *card.start.dwz);
    }
    // Lowest and highest start the wrong way round, so that low > high further down means no value
    // was seen. The time limits below use the same device.
    double low = 3000;
    double high = 0;
    const auto span = [&](double v) {
        low = std::min(low, v);
        high = std::max(high, v);
    };
    if (card.start.dwz) {
        span(*card.start.dwz);
    }
    qint64 earliest = std::numeric_limits<qint64>::max();
    qint64 latest = std::numeric_limits<qint64>::min();
    const auto when = [&](qint64 t) {
        earliest = std::min(earliest, t);
        latest = std::max(latest, t);
    };
    // The start's day widens the time range too, or the first point of the line could lie outside
    // the axis.
    if (course->count() > 0) {
        when(static_cast<qint64>(course->at(0).x()));
    }
    for (const pc::Row& row : chain.rows) {
        // Counted rows add no points: the line runs from the starting rating through the rows that
        // follow it in the chain.
        if (row.kind == pc::RowKind::Counted) {
            continue;
        }
        const qint64 t = Msecs(row.lastDay);
        when(t);
        // A row without a rating after it still widens the time axis but adds no point, so the
        // line joins its neighbours directly.
        if (row.ratingAfter) {
            course->append(static_cast<qreal>(t), *row.ratingAfter);
            span(*row.ratingAfter);
        }
        // Limited to rows of kind Event, so a performance found on another kind of row is not
        // drawn.
        if (row.performance && row.kind == pc::RowKind::Event) {
            performance->append(static_cast<qreal>(t), *row.performance);
            span(*row.performance);
        }
    }
    for (const pc::OfficialValue& v : card.official) {
        const qint64 t = Msecs(v.date);
        when(t);
        span(v.dwz);
        (pc::OfficialDifference(card, chain, v).empty() ? official : differs)
            ->append(static_cast<qreal>(t), v.dwz);
    }
    // The list needs its type spelled out because the pointers are of different classes. The order
    // here is the order in the legend, and the chart owns the series from addSeries on.
    for (QXYSeries* s : std::initializer_list<QXYSeries*>{course, performance, official, differs}) {
        chart_->addSeries(s);
    }
    auto* x = new QDateTimeAxis();
    x->setFormat(QStringLiteral("dd.MM.yyyy"));
    x->setTitleText(QStringLiteral("letzter Tag"));
    auto* y = new QValueAxis();
    y->setTitleText(QStringLiteral("DWZ"));
    y->setLabelFormat(QStringLiteral("%d"));
    // Without any dated point the axis shows the last 30 days instead of an inverted range.
    if (earliest > latest) {
        const qint64 now = QDateTime::currentDateTime().toMSecsSinceEpoch();
        earliest = now - 86400000LL * 30;
        latest = now;
    }
    // A twentieth of the time span on both sides, but at least three days: 200 days give a margin
    // of 10 days, 30 days would give one and a half and get 3. The minimum also keeps a single
    // point from producing a range of zero width.
    const qint64 margin = std::max<qint64>((latest - earliest) / 20, 86400000LL * 3);
    x->setRange(QDateTime::fromMSecsSinceEpoch(earliest - margin),
                QDateTime::fromMSecsSinceEpoch(latest + margin));
    x->setTickCount(5);
    if (low > high) {
        low = 1000;
        high = 2000;
    }
    // A tenth of the spread as padding, at least 20 points, then rounded outwards to tens. From
    // 1843 to 1987 a tenth is 14.4, so 20 is used: 1823 becomes 1820 and 2007 becomes 2010.
    // applyNiceNumbers may widen this further.
    const double pad = std::max(20.0, (high - low) / 10);
    y->setRange(std::floor((low - pad) / 10) * 10, std::ceil((high + pad) / 10) * 10);
    y->applyNiceNumbers();
    // The axes must be in the chart before a series can be attached to them, and the series were
    // added above for the same reason.
    chart_->addAxis(x, Qt::AlignBottom);
    chart_->addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries* s : chart_->series()) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
    // Series without points stay out of the legend.
    for (QAbstractSeries* s : chart_->series()) {
        // The cast holds because the four series added above are a line and three scatter series,
        // all derived from QXYSeries.
        const auto* xy = static_cast<QXYSeries*>(s);
        for (QLegendMarker* m : chart_->legend()->markers(s)) {
            m->setVisible(xy->count() > 0);
        }
    }
}

// Recomputes both answer texts. Errors are written into the labels instead of going to Fail,
// because this runs on each refresh and after each edit, and a half-filled form would otherwise
// open a message each time.
void KarteWindow::ShowAnswers() {
    QString answer;
    if (!planned_->text().trimmed().isEmpty()) {
        try {
            const std::optional<pavona::Date> day =
                DayFromField(plannedDay_->text(), "Letzter Tag des geplanten Turniers");
            // A day is required as soon as opponents are given, so the missing one is reported as
            // an error although DayFromField accepts an empty field.
            if (!day) {
                throw pavona::Error("Zum geplanten Turnier fehlt der letzte Tag");
            }
            pc::PlannedEvent planned;
            planned.lastDay = *day;
            planned.opponents = PlannedOpponents(planned_->text());
            const std::optional<int> target =
                target_->value() > 0 ? std::optional<int>(target_->value()) : std::nullopt;
            answer = Q(pc::TargetText(pc::AnswerTarget(session_.card, planned, target))).trimmed();
        } catch (const pavona::Error& e) {
            answer = Q(e.what());
        }
    } else {
        answer = QStringLiteral(
            "Ein geplantes Turnier (etwa 5x1900) und ein Ziel nennen die "
            "wenigsten Punkte, die es erreichen und die die DWZ halten.");
    }
    answer_->setText(answer);
    QString late;
    // Each event flagged late adds its text. SetLate leaves one flag at most, but the loop does
    // not depend on that, and the try inside it lets one event fail without losing the texts of
    // the others.
    for (std::size_t i = 0; i < session_.card.events.size(); ++i) {
        if (!session_.card.events[i].late) {
            continue;
        }
        try {
            late += Q(
                pc::LateText(session_.card, pc::LateInsertion(session_.card, static_cast<int>(i))));
        } catch (const pavona::Error& e) {
            late += Q(e.what());
        }
    }
    late_->setText(late.trimmed());
    late_->setVisible(!late.isEmpty());
}

// Takes a player from the rating list by ID. On an error it returns before any widget is touched.
void KarteWindow::TakePlayer(const QString& id) {
    try {
        session_.TakeFromList(id.trimmed().toStdString());
    } catch (const pavona::Error& e) {
        Fail(Q(e.what()));
        return;
    }
    // Refresh skips the field while it has the focus, which it does when Return was pressed in it,
    // so the name from the list is put in place of the typed ID here.
    player_->setText(Q(session_.card.player));
    Refresh();
    ShowStatus(QStringLiteral("%1 aus der DWZ-Liste übernommen").arg(Q(session_.card.player)));
}

// The common end of the search and the club list. Both deliver a list player, but the session
// takes a player by ID, so one without an ID is refused with a message.
void KarteWindow::ChoosePlayer(const ListPlayer& p) {
    if (p.id.isEmpty()) {
        Fail(QStringLiteral("„%1“ hat keine ID in der Liste").arg(p.name));
        return;
    }
    TakePlayer(p.id);
}

// The search reports its choice through the callback, so this method returns without a result and
// the player arrives later in ChoosePlayer.
void KarteWindow::SearchPlayer() {
    TSpielerSuche* search = SpielerSuche();
    search->OpenToChoose(player_, [this](const ListPlayer& p) { ChoosePlayer(p); });
}

void KarteWindow::AskClub() {
    bool ok = false;
    const QString club = QInputDialog::getText(this, QStringLiteral("Spieler aus Verein wählen"),
                                               QStringLiteral("Verein (ZPS-Nummer oder Name):"),
                                               QLineEdit::Normal, QString(), &ok);
    // ok is false when the dialog was cancelled; a confirmed but blank text is dropped just as
    // quietly.
    if (ok && !club.trimmed().isEmpty()) {
        ChooseFromClub(club);
    }
}

// Loads the members first and then shows them in a dialog that does not block the window. The
// database is opened read-only and closed at the end of the try block, so the dialog works on
// copies.
void KarteWindow::ChooseFromClub(const QString& club) {
    // The search's database, so that the club's members are those the search would find.
    const QString path = RatingListPath();
    if (!QFile::exists(path)) {
        Fail(QStringLiteral("Es ist noch keine Wertungsliste eingelesen."));
        return;
    }
    std::vector<ListPlayer> members;
    QString title;
    try {
        pavona::lists::Database db(std::filesystem::path(QFile::encodeName(path).toStdString()),
                                   pavona::lists::Database::Mode::ReadOnly);
        pavona::lists::ClubRequest request;
        request.clubs = {club.trimmed().toStdString()};
        const pavona::lists::ClubList list = pavona::lists::LoadClubList(db, request);
        for (const pavona::lists::ClubMember& m : list.members) {
            members.push_back(FromList(m.entry));
        }
        title = Q(pavona::lists::ClubTitle(list));
    } catch (const pavona::Error& e) {
        Fail(Q(e.what()));
        return;
    }
    // An earlier club dialog is closed, so two lists cannot be open side by side. It deletes
    // itself on closing, so clubDialog_ must read as null once its dialog is gone, or this test
    // would touch a destroyed object.
    if (clubDialog_) {
        clubDialog_->close();
    }
    auto* dialog = new QDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Mitglieder: %1").arg(title));
    auto* layout = new QVBoxLayout(dialog);
    auto* table = new QTableWidget(static_cast<int>(members.size()), 3, dialog);
    table->setHorizontalHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("DWZ-Index"), QStringLiteral("Geburtsjahr")});
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->setVisible(false);
    for (int row = 0; row < table->rowCount(); ++row) {
        const ListPlayer& p = members[static_cast<std::size_t>(row)];
        QString rating;
        if (p.dwz) {
            rating = QString::number(*p.dwz);
            if (p.index) {
                rating += QLatin1Char('-') + QString::number(*p.index);
            }
        }
        const QStringList cells = {p.name, rating,
                                   p.birthYear ? QString::number(*p.birthYear) : QString()};
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            if (column > 0) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            table->setItem(row, column, item);
        }
    }
    table->resizeColumnsToContents();
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The first member is preselected, so the accept button has a row to work with at once. In an
    // empty list there is no current row and take does nothing.
    if (table->rowCount() > 0) {
        table->selectRow(0);
    }
    layout->addWidget(table);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Ü&bernehmen"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    layout->addWidget(buttons);
    // Shared by the button and the double click. members is captured by value because the dialog
    // stays open after this method has returned. Closing a dialog with WA_DeleteOnClose defers the
    // deletion to the event loop, so the captured list is still valid in the line after close.
    const auto take = [this, dialog, table, members] {
        const int row = table->currentRow();
        if (row < 0) {
            return;
        }
        dialog->close();
        ChoosePlayer(members[static_cast<std::size_t>(row)]);
    };
    // The dialog is the context of these connections, so they end together with it.
    connect(buttons, &QDialogButtonBox::accepted, dialog, take);
    connect(table, &QTableWidget::cellDoubleClicked, dialog, take);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    dialog->resize(420, 360);
    clubDialog_ = dialog;
    dialog->show();
    ShowStatus(QStringLiteral("%1: %2 Mitglieder").arg(title).arg(members.size()));
}

// Adds a tournament file, with a players file beside it where one is given. An error returns
// before the refresh, so the views stay as they were.
void KarteWindow::AddFile(const QString& path, const QString& players) {
    try {
        session_.AddFile(Path(path), Path(players));
    } catch (const pavona::Error& e) {
        Fail(Q(e.what()));
        return;
    }
    Refresh();
    ShowStatus(QStringLiteral("%1 hinzugefügt").arg(QFileInfo(path).fileName()));
}

void KarteWindow::AddPlayersFile(const QString& path) {
    for (int i = static_cast<int>(session_.sources.size()) - 1; i >= 0; --i) {
        // A copy, not a reference: AddFile below adds to the session, which may move the elements
        // of the vector. The old event is copied for the same reason.
        EventSource source = session_.sources[static_cast<std::size_t>(i)];
        // Events without a file behind them are passed over. If a file was added first and games
        // by hand after it, the search skips index 1 and settles on index 0.
        if (!source.file) {
            continue;
        }
        const pc::Event old = session_.card.events[static_cast<std::size_t>(i)];
        try {
            // The new event is added before the old one is removed, so a players file that cannot
            // be read leaves the card as it was.
            session_.AddFile(source.path, Path(path));
        } catch (const pavona::Error& e) {
            Fail(Q(e.what()));
            return;
        }
        // AddFile has to append for back() to be the new event. The choices made on the old one
        // are carried over before Remove, which may shift the vector and make this reference
        // invalid. Index i still names the old event, since the new one stands behind it.
        pc::Event& added = session_.card.events.back();
        added.state = old.state;
        added.late = old.late;
        added.liftOpponents = old.liftOpponents;
        session_.Remove(i);
        Refresh();
        ShowStatus(QStringLiteral("Spielerdatei %1 gelesen").arg(QFileInfo(path).fileName()));
        return;
    }
    Fail(QStringLiteral("Eine Spielerdatei gehört zu einer Turnierdatei: zuerst das Turnier"));
}

// Catches nothing: an error passes to the caller. TypeEvent handles it inside its own dialog.
void KarteWindow::AddEvent(pc::Event event) {
    session_.AddEvent(std::move(event));
    Refresh();
}

void KarteWindow::AddStoreEntry(const QString& ini, const QString& entry, const pavona::Date& day,
                                double points) {
    try {
        session_.AddEvent(pc::EventFromStore(Path(ini), entry.toStdString(), day, points));
    } catch (const pavona::Error& e) {
        Fail(Q(e.what()));
        return;
    }
    Refresh();
    ShowStatus(QStringLiteral("Eintrag „%1“ hinzugefügt").arg(entry));
}

// An index outside the card's events is ignored. The evaluation in Refresh then applies the new
// state to the chain.
void KarteWindow::SetState(int event, pc::EventState state) {
    if (event >= 0 && event < static_cast<int>(session_.card.events.size())) {
        session_.card.events[static_cast<std::size_t>(event)].state = state;
        Refresh();
    }
}

// At most one event stays flagged as late: the flags are cleared before the wanted one is set.
// With event 0 flagged, SetLate(2, true) leaves just event 2; with false no flag remains at all.
void KarteWindow::SetLate(int event, bool late) {
    if (event >= 0 && event < static_cast<int>(session_.card.events.size())) {
        for (pc::Event& e : session_.card.events) {
            e.late = false;
        }
        session_.card.events[static_cast<std::size_t>(event)].late = late;
        Refresh();
    }
}

void KarteWindow::RemoveSelected() {
    // Without a current row the table gives -1, which EventOfRow passes on as -1, so the key does
    // nothing then.
    const int event = EventOfRow(table_->currentRow());
    if (event >= 0) {
        session_.Remove(event);
        Refresh();
    }
}

// popup returns at once, so the actions run after this method has ended. They therefore capture
// the event's index by value; the reference e serves only to set the ticks while the menu is
// built.
void KarteWindow::RowMenu(const QPoint& at) {
    const int row = table_->rowAt(at.y());
    const int event = EventOfRow(row);
    if (event < 0) {
        return;
    }
    table_->selectRow(row);
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const pc::Event& e = session_.card.events[static_cast<std::size_t>(event)];
    menu->addAction(QStringLiteral("Schon gewertet"), this,
                    [this, event] { SetState(event, pc::EventState::Counted); });
    menu->addAction(QStringLiteral("Noch offen"), this,
                    [this, event] { SetState(event, pc::EventState::Pending); });
    menu->addAction(QStringLiteral("Nach Datum"), this,
                    [this, event] { SetState(event, pc::EventState::Auto); });
    menu->addSeparator();
    QAction* late = menu->addAction(QStringLiteral("Nachträglich eingereicht"));
    late->setCheckable(true);
    late->setChecked(e.late);
    // Connected after setChecked, so that showing the present state does not itself emit toggled
    // and change the card. The next entry follows the same order.
    connect(late, &QAction::toggled, this, [this, event](bool on) { SetLate(event, on); });
    QAction* lift = menu->addAction(QStringLiteral("Gegner aus einer Liste vor Juli 2026"));
    lift->setCheckable(true);
    lift->setChecked(e.liftOpponents);
    connect(lift, &QAction::toggled, this, [this, event](bool on) {
        session_.card.events[static_cast<std::size_t>(event)].liftOpponents = on;
        Refresh();
    });
    menu->addSeparator();
    menu->addAction(QStringLiteral("Entfernen"), this, [this, event] {
        session_.Remove(event);
        Refresh();
    });
    // Position and row lookup both refer to the viewport, which begins below the header; mapping
    // from the table itself would shift the menu.
    menu->popup(table_->viewport()->mapToGlobal(at));
}

// Asks for a tournament typed by hand. The dialog and its lambda's references live on this stack
// frame, which works because exec does not return until the dialog is finished.
void KarteWindow::TypeEvent() {
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Partien von Hand"));
    auto* form = new QFormLayout(&dialog);
    auto* name = new QLineEdit(QStringLiteral("Turnier"), &dialog);
    auto* firstDay = new QLineEdit(&dialog);
    auto* lastDay = new QLineEdit(&dialog);
    auto* games = new QLineEdit(&dialog);
    firstDay->setPlaceholderText(QStringLiteral("TT.MM.JJJJ (wahlweise)"));
    lastDay->setPlaceholderText(QStringLiteral("TT.MM.JJJJ"));
    games->setPlaceholderText(QStringLiteral("1850 1920 2010 oder 1850:1 1920:0,5 2010:0"));
    games->setMinimumWidth(320);
    auto* points = new QLineEdit(&dialog);
    points->setPlaceholderText(QStringLiteral("1,5 (bei Gegnern ohne Punkte)"));
    form->addRow(QStringLiteral("Name:"), name);
    form->addRow(QStringLiteral("Erster Tag:"), firstDay);
    form->addRow(QStringLiteral("Letzter Tag:"), lastDay);
    form->addRow(QStringLiteral("Gegner (oder Gegner:Punkte):"), games);
    form->addRow(QStringLiteral("Punkte:"), points);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        // Errors are shown and the dialog stays open with its contents, since accept is reached
        // only after everything has been parsed and added.
        try {
            pc::Event e;
            e.name = name->text().trimmed().toStdString();
            e.firstDay = DayFromField(firstDay->text(), "Erster Tag");
            e.lastDay = DayFromField(lastDay->text(), "Letzter Tag");
            // The first day may be missing, the last day may not: it is the day by which the chart
            // places the event.
            if (!e.lastDay) {
                throw pavona::Error("Das Turnier hat kein Datum: der letzte Tag fehlt");
            }
            // Left empty when no points were typed, so pc::GamesFrom can tell a missing total from
            // a total of 0.
            std::optional<double> total;
            if (!points->text().trimmed().isEmpty()) {
                bool ok = false;
                total = QString(points->text())
                            .replace(QLatin1Char(','), QLatin1Char('.'))
                            .toDouble(&ok);
                if (!ok) {
                    throw pavona::Error("Punkte: " + points->text().toStdString() +
                                        " ist keine Zahl");
                }
            }
            e.games = pc::GamesFrom(games->text().toStdString(), total);
            AddEvent(std::move(e));
            dialog.accept();
        } catch (const pavona::Error& err) {
            ui::ShowError(Q(err.what()));
        }
    });
    dialog.exec();
}

// Adds a tournament from the store section of a chosen file. The section supplies the opponents,
// so the last day and the points have to be asked for here.
void KarteWindow::ChooseStoreEntry() {
    const QString ini = QFileDialog::getOpenFileName(
        this, QStringLiteral("Pavona2.ini wählen"), QDir::currentPath(),
        QStringLiteral("Pavona2.ini (Pavona2.ini);;Alle Dateien (*)"));
    if (ini.isEmpty()) {
        return;
    }
    QStringList names;
    for (const std::string& n :
         pavona::settings::ProfileFile(Path(ini)).ReadSection(pavona::settings::kStoreSection)) {
        names << Q(n);
    }
    if (names.isEmpty()) {
        Fail(QStringLiteral("Der Speicher in %1 hat keine Einträge").arg(ini));
        return;
    }
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Aus dem Speicher von Pavona2"));
    auto* form = new QFormLayout(&dialog);
    auto* entry = new QComboBox(&dialog);
    entry->addItems(names);
    auto* lastDay = new QLineEdit(&dialog);
    lastDay->setPlaceholderText(QStringLiteral("TT.MM.JJJJ"));
    auto* points = new QLineEdit(&dialog);
    points->setPlaceholderText(QStringLiteral("3,5"));
    form->addRow(QStringLiteral("Eintrag:"), entry);
    form->addRow(QStringLiteral("Letzter Tag:"), lastDay);
    form->addRow(QStringLiteral("Punkte:"), points);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        try {
            const std::optional<pavona::Date> day = DayFromField(lastDay->text(), "Letzter Tag");
            if (!day) {
                throw pavona::Error("Zum Eintrag fehlt der letzte Tag");
            }
            bool ok = false;
            const double p =
                QString(points->text()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
            if (!ok) {
                throw pavona::Error("Die Punkte fehlen: der Speicher hält nur die Gegner");
            }
            // Accepting comes first, as AddStoreEntry reports its own errors through Fail. The
            // fields can still be read afterwards, because the dialog object lives until exec has
            // returned.
            dialog.accept();
            AddStoreEntry(ini, entry->currentText(), *day, p);
        } catch (const pavona::Error& err) {
            ui::ShowError(Q(err.what()));
        }
    });
    dialog.exec();
}

void KarteWindow::ChooseFiles() {
    const QStringList files = QFileDialog::getOpenFileNames(
        this, QStringLiteral("Turnierdatei hinzufügen"), QDir::currentPath(),
        QStringLiteral(
            "Turnierdateien (*.trf *.txt *.xml);;Spielerdateien (*.csv);;Alle Dateien (*)"));
    // Two passes, whatever order the dialog returns: AddPlayersFile needs a tournament file
    // already in the session. With one tournament and its csv selected, the csv is applied in the
    // second pass.
    for (const QString& f : files) {
        if (QFileInfo(f).suffix().compare(QStringLiteral("csv"), Qt::CaseInsensitive) != 0) {
            AddFile(f);
        }
    }
    for (const QString& f : files) {
        if (QFileInfo(f).suffix().compare(QStringLiteral("csv"), Qt::CaseInsensitive) == 0) {
            AddPlayersFile(f);
        }
    }
}

void KarteWindow::ChooseCard() {
    // Asked before the file dialog, so that a refusal ends the action without a file having to be
    // chosen. OpenCard itself does not ask.
    if (!ConfirmDiscard()) {
        return;
    }
    const QString path =
        QFileDialog::getOpenFileName(this, QStringLiteral("Karte öffnen"), QDir::currentPath(),
                                     QStringLiteral("Spielerkarte (*.json)"));
    if (!path.isEmpty()) {
        OpenCard(path);
    }
}

// Asks for a file to write. The suffix is appended when the typed name has none; an empty result
// means the user cancelled, and callers then do nothing.
QString KarteWindow::ChooseOutput(const QString& title, const QString& filter,
                                  const QString& suffix) {
    QFileDialog dialog(this, title, QDir::currentPath(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().front();
}

// Replaces the session by the card in the file. It does not ask about unsaved changes; ChooseCard
// and dropEvent do that before they call.
void KarteWindow::OpenCard(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(QStringLiteral("Die Karte „%1“ kann nicht gelesen werden: %2")
                 .arg(path, file.errorString()));
        return;
    }
    try {
        session_.Load(file.readAll(), path);
    } catch (const pavona::Error& e) {
        Fail(Q(e.what()));
        return;
    }
    {
        // Setting the target would emit valueChanged, and its handler would compute answers before
        // Refresh has evaluated the loaded card. The block ends the blocking before the refresh.
        const QSignalBlocker b1(planned_);
        const QSignalBlocker b2(plannedDay_);
        const QSignalBlocker b3(target_);
        planned_->setText(Q(session_.planned));
        plannedDay_->setText(Q(session_.plannedDay));
        target_->setValue(session_.target);
    }
    Refresh();
    // The baseline is the session written out again, not the bytes of the file, so a file with
    // different formatting does not count as changed right after opening.
    saved_ = session_.Save();
    ShowStatus(QStringLiteral("%1 geöffnet: %2 Turniere")
                   .arg(QFileInfo(path).fileName())
                   .arg(session_.card.events.size()));
}

// Collects the paths of what the card was read from, two entries per source, for pc::WriteResult
// to have beside the output path.
std::vector<std::string> KarteWindow::Inputs() const {
    std::vector<std::string> inputs;
    for (const EventSource& s : session_.sources) {
        inputs.push_back(s.path);
        inputs.push_back(s.players);
    }
    return inputs;
}

// The common way out for the card and the four exports. It returns nothing: success shows in the
// status line, failure goes through Fail.
void KarteWindow::Write(const QString& path, const std::string& bytes) {
    try {
        pc::WriteResult(Path(path), bytes, Inputs());
    } catch (const pavona::Error& e) {
        Fail(Q(e.what()));
        return;
    }
    ShowStatus(QStringLiteral("%1 geschrieben").arg(QFileInfo(path).fileName()));
}

void KarteWindow::SaveCard(const QString& path) {
    // Serialised once, so the bytes written and the bytes remembered as saved are the same.
    const QByteArray bytes = session_.Save();
    const int before = ui::ErrorsShown();
    Write(path, bytes.toStdString());
    // Write does not return success, so the number of errors shown before and after tells. After a
    // failure saved_ keeps its old value and the card still counts as unsaved.
    if (ui::ErrorsShown() == before) {
        saved_ = bytes;
    }
}

bool KarteWindow::Unsaved() const {
    // Compares contents instead of keeping a flag, so a change that was taken back no longer
    // counts as unsaved. This needs Save to give the same bytes for the same state.
    return session_.Save() != saved_;
}

// Returns true when the caller may drop the present card: nothing to save, saved now, or the user
// chose to discard.
bool KarteWindow::ConfirmDiscard() {
    if (!Unsaved()) {
        return true;
    }
    QMessageBox box(QMessageBox::Question, windowTitle(),
                    QStringLiteral("Die Karte ist noch nicht gespeichert."),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("UnsavedQuestion"));
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
        case QMessageBox::Save: {
            const QString path =
                ChooseOutput(QStringLiteral("Karte speichern"),
                             QStringLiteral("Spielerkarte (*.json)"), QStringLiteral("json"));
            if (path.isEmpty()) {
                return false;
            }
            SaveCard(path);
            // A write that failed leaves the card unsaved, so the answer is false and the window
            // or the card stays.
            return !Unsaved();
        }
        case QMessageBox::Discard:
            return true;
        // Cancel, which Qt also reports for Escape and for closing the box.
        default:
            return false;
    }
}

void KarteWindow::closeEvent(QCloseEvent* event) {
    if (ConfirmDiscard()) {
        event->accept();
    } else {
        // Ignoring the event is what keeps the window open.
        event->ignore();
    }
}

void KarteWindow::ExportCsv(const QString& path) {
    // chain() holds the result of the last evaluation, the same one the table shows, so file and
    // window agree.
    Write(path, pc::FormatCsv({session_.card, session_.chain()}));
}

void KarteWindow::ExportJson(const QString& path) {
    Write(path, pc::FormatJson({session_.card, session_.chain()}));
}

// Draws the chart view as it stands into any painter, scaled into rect with its proportions kept,
// which is the default of QGraphicsView::render. PDF and SVG share it.
void KarteWindow::PaintChart(QPainter& painter, const QRectF& rect) {
    chartView_->render(&painter, rect, chartView_->rect());
}

// The table's rows as HTML, the header above them.
QString KarteWindow::TableHtml(std::size_t first, std::size_t last) const {
    // Covers the rows from first up to but not including last, cut off at the end of the chain.
    // With first equal to last the header stands alone. The status column is not part of it.
    QString html = QStringLiteral(
        "<table width='100%' border='1' cellspacing='0' cellpadding='3' "
        "style='font-size:9pt'><tr>");
    for (const std::string& h : pc::RowHeader()) {
        html += QStringLiteral("<th>%1</th>").arg(Q(h).toHtmlEscaped());
    }
    html += QStringLiteral("</tr>");
    const auto& rows = session_.chain().rows;
    for (std::size_t r = first; r < last && r < rows.size(); ++r) {
        html += QStringLiteral("<tr>");
        const std::vector<std::string> cells = pc::RowCells(rows[r]);
        for (std::size_t c = 0; c < cells.size(); ++c) {
            // The same text columns as in ShowTable; the cells of the others are right-aligned.
            const bool text = c == 1 || c == 2 || c == 3 || c == 12;
            html += QStringLiteral("<td%1>%2</td>")
                        .arg(text ? QString() : QStringLiteral(" align='right'"),
                             Q(cells[c]).toHtmlEscaped());
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

void KarteWindow::ExportPdf(const QString& path) {
    // The document is written to memory and handed to Write at the end, so the file on disk is
    // handled the same way as for the other exports.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // Writer and painter live in a block of their own. The painter is destroyed first, then
        // the writer, and the PDF is complete in the buffer only after that, before its data is
        // read below.
        QPdfWriter pdf(&buffer);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(QPageLayout::Landscape);
        pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        // At 96 units per inch the area inside the margins of a landscape A4 page, 267 × 180 mm,
        // measures about 1009 × 680 units. The heights in the page breaking below are in this
        // unit. Size, orientation and margins are set before the painter starts, so they hold for
        // the first page.
        pdf.setResolution(96);
        pdf.setTitle(QStringLiteral("Spielerkarte %1").arg(Q(session_.card.player)));
        pdf.setCreator(QStringLiteral("Pavona Spielerkarte"));
        QPainter painter(&pdf);
        const QRectF page(QPointF(0, 0), QSizeF(pdf.width(), pdf.height()));
        const QString head = QStringLiteral("<h2>Spielerkarte: %1</h2><p>Start: %2</p>")
                                 .arg(Q(session_.card.player).toHtmlEscaped(),
                                      start_->text().isEmpty() ? QStringLiteral("ohne DWZ")
                                                               : start_->text().toHtmlEscaped());
        // What the window shows below and beside the table: the result, notices, answers.
        QString tail =
            QStringLiteral("<p>Ergebnis: %1</p>")
                .arg(Q(pc::RatingIndex(session_.chain().rating, session_.chain().index)));
        QStringList more;
        // The notices are HTML already, escaped in Refresh; the two answer labels hold plain text
        // and are escaped here.
        more << notices_->text();
        // Without a planned tournament the label shows a hint on how to use the form, which does
        // not belong in the document.
        if (!planned_->text().trimmed().isEmpty()) {
            more << answer_->text().toHtmlEscaped();
        }
        more << late_->text().toHtmlEscaped();
        for (const QString& m : more) {
            if (!m.isEmpty()) {
                // HTML treats a line break as a blank, so the lines of the answers are kept apart
                // with br.
                tail += QStringLiteral("<p style='font-size:9pt'>%1</p>")
                            .arg(QString(m).replace(QLatin1Char('\n'), QStringLiteral("<br>")));
            }
        }
        // Lays the text out just as draw does, with the same width, so a page that was measured as
        // fitting also fits when it is drawn.
        const auto height = [&](const QString& html) {
            QTextDocument doc;
            doc.setHtml(html);
            doc.setTextWidth(page.width());
            return doc.size().height();
        };
        // drawContents starts at the painter's origin, the top left of the page. What shares a
        // page must therefore be joined into one HTML text; a second call on the same page would
        // print over the first.
        const auto draw = [&](const QString& html) {
            QTextDocument doc;
            doc.setHtml(html);
            doc.setTextWidth(page.width());
            doc.drawContents(&painter);
            return doc.size().height();
        };
        // Pages of whole rows, the header on each.
        const std::size_t count = session_.chain().rows.size();
        std::size_t first = 0;
        double used = 0;
        bool firstPage = true;
        // Takes as many rows as fit and ends once the tail is drawn. With 30 rows of which 20 fit
        // below the heading, the first page gets rows 0 to 19, the second 20 to 29 and the tail.
        // If the last rows fit but the tail does not, they are drawn and the tail gets a page to
        // itself.
        while (true) {
            const QString top = firstPage ? head : QString();
            std::size_t last = first;
            while (last < count && height(top + TableHtml(first, last + 1)) <= page.height()) {
                ++last;
            }
            // Without this step first would not move on, and the loop would go on adding pages
            // without end.
            if (last == first && last < count) {
                last = first + 1;  // a row higher than a page: it goes alone
            }
            // Tested even when there are no rows at all: then the heading, the bare table header
            // and the tail make up one page.
            if (last >= count && height(top + TableHtml(first, last) + tail) <= page.height()) {
                used = draw(top + TableHtml(first, last) + tail);
                break;
            }
            draw(top + TableHtml(first, last));
            pdf.newPage();
            firstPage = false;
            first = last;
            if (first >= count) {
                used = draw(tail);
                break;
            }
        }
        const double top = used + 10;
        // The chart needs at least 250 units below the text. On a page 680 high, used = 400 puts
        // top at 410 and leaves 270, drawn up to 432 wide; used = 430 puts top at 440, and 690 is
        // too much, so the chart moves to a new page and takes four fifths of its height.
        if (top + 250 > page.height()) {
            pdf.newPage();
            PaintChart(painter, QRectF(0, 0, page.width(), page.height() * 0.8));
        } else {
            const double rest = page.height() - top;
            PaintChart(painter, QRectF(0, top, std::min(page.width(), rest * 1.6), rest));
        }
    }
    Write(path, buffer.data().toStdString());
}

// Exports the chart at the view's present size, so the drawing has the proportions seen in the
// window.
void KarteWindow::ExportSvg(const QString& path) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // As with the PDF, generator and painter must be gone before the buffer is read, because
        // the SVG is finished when painting ends.
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(chartView_->size());
        svg.setViewBox(QRect(QPoint(0, 0), chartView_->size()));
        svg.setTitle(QStringLiteral("Verlauf der DWZ: %1").arg(Q(session_.card.player)));
        QPainter painter(&svg);
        PaintChart(painter, QRectF(QPointF(0, 0), QSizeF(chartView_->size())));
    }
    Write(path, buffer.data().toStdString());
}

void KarteWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Accepts a drag that carries any URLs; dropEvent sorts out those that are not local files.
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

// Tournaments first, then players files for the last of them; a card file opens.
void KarteWindow::dropEvent(QDropEvent* event) {
    QStringList tournaments;
    QStringList players;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (!url.isLocalFile()) {
            continue;
        }
        const QString path = url.toLocalFile();
        const QString suffix = QFileInfo(path).suffix().toLower();
        // A card is opened right here in the loop, before the collected lists are worked through,
        // so tournaments dropped together with it are added to the new card and not to the one it
        // replaces.
        if (suffix == QLatin1String("json")) {
            // If the user refuses, the card file is skipped and the other dropped files still go
            // into the present card.
            if (ConfirmDiscard()) {
                OpenCard(path);
            }
        } else {
            (suffix == QLatin1String("csv") ? players : tournaments).append(path);
        }
    }
    for (const QString& path : tournaments) {
        AddFile(path);
    }
    // AddPlayersFile attaches to the last tournament file in the session, so this loop has to
    // follow the one above.
    for (const QString& path : players) {
        AddPlayersFile(path);
    }
    event->acceptProposedAction();
}

}  // namespace karte
