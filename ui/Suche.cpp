/*
 * Lets the user look up a player by name or ID in the imported rating lists and carries that
 * player's numbers into the field the search was opened from. AttachPlayerSearch hangs an action
 * on the old-rating field and the opponent fields; the action opens one shared dialog through
 * OpenFor, which remembers the target in field_. Typing refills treffer_, which the table model
 * reads through a pointer, so a change to it has to be followed by Refresh. On confirmation the
 * player goes to the function set by OpenToChoose, or else into the target field by way of the
 * window's own change and exit handlers. The main window and its fields have to exist before the
 * search is attached.
 */
#include "ui/Suche.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>
#include <string>

#include "engine/Errors.h"
#include "engine/RuleSet.h"
#include "ui/Dwzform.h"
#include "ui/Globals.h"
#include "ui/Tdwzunit.h"
#include "ui/Toolkit.h"
#include "ui/Unit4.h"

namespace {

const char* const kSearchEntry = "In der Wertungsliste suchen…";

std::string Quoted(const QString& text) {
    return "„" + ui::ToStd(text) + "“";
}

// A value the list lacks becomes an empty text, so that the cell stays blank and does not show a
// 0.
QString Number(const std::optional<int>& value) {
    return value ? QString::number(*value) : QString();
}

// The order ties several places together: the titles in headerData, the widths in the dialog's
// constructor, the cases in data() and the right-aligned range kDwz to kYear. A new column has to
// be added in each of them; kColumns stays last, as it is the count.
enum Column { kName, kClub, kDwz, kElo, kYear, kDate, kColumns };

}  // namespace

// ---------------------------------------------------------------------------------------------
// The list of matches

class TrefferModel : public QAbstractTableModel {
  public:
    // Keeps a pointer to the dialog's vector and copies nothing, so the vector has to outlive the
    // reading and Refresh has to follow each change of it.
    TrefferModel(const std::vector<ListPlayer>* players, QObject* parent)
        : QAbstractTableModel(parent), players_(players) {}

    // The players have been replaced.
    void Refresh() {
        // A reset also drops the view's selection and current row, which is why SuchEditChange
        // selects a row again afterwards.
        beginResetModel();
        endResetModel();
    }

    int rowCount(const QModelIndex& parent) const override {
        // A valid parent would ask for the children of a cell; a flat table has none.
        return parent.isValid() ? 0 : static_cast<int>(players_->size());
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : kColumns;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) {
            return {};
        }
        const ListPlayer& p = (*players_)[static_cast<std::size_t>(index.row())];
        if (role == Qt::TextAlignmentRole) {
            // The number columns, rating to year of birth, stand to the right so that their digits
            // line up; the date after them is text again.
            return index.column() >= kDwz && index.column() <= kYear
                       ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                       : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        }
        if (role != Qt::DisplayRole) {
            return {};
        }
        switch (index.column()) {
            case kName:
                return p.name;
            case kClub:
                return p.club;
            // A rating without an index stands alone, as "1650"; an index without a rating shows
            // nothing.
            case kDwz:
                // As the federation writes it: rating and index, "1650-23".
                return p.dwz && p.index ? QStringLiteral("%1-%2").arg(*p.dwz).arg(*p.index)
                                        : Number(p.dwz);
            case kElo:
                return Number(p.elo);
            case kYear:
                return Number(p.birthYear);
            case kDate:
                return p.listDate;
            default:
                return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
            return {};
        }
        static const char* const titles[kColumns] = {"Name", "Verein/Verband", "DWZ-Index",
                                                     "Elo",  "Geb.",           "Stand"};
        return section >= 0 && section < kColumns ? QString::fromUtf8(titles[section]) : QString();
    }

  private:
    const std::vector<ListPlayer>* players_;
};

namespace {

// ---------------------------------------------------------------------------------------------
// Taking a player

const pavona::RuleSetInfo& RulesInForce() {
    // Asked anew at each use, so that a rule set changed since the last search counts at once.
    return pavona::Info(Form1->RuleSet());
}

// The rating a field takes from the player: his Elo where the set counts FIDE ratings, else his
// DWZ.
int RatingOf(const ListPlayer& player) {
    const pavona::RuleSetInfo& rules = RulesInForce();
    const std::optional<int>& rating = rules.fideRatings ? player.elo : player.dwz;
    // A player may be listed with one rating only: with DWZ 1650 and no Elo he can be taken under
    // a set that counts DWZ, but is refused under one that counts FIDE ratings.
    if (!rating) {
        throw pavona::Error(Quoted(player.name) + " hat keine " + std::string(rules.ratingName) +
                            " in der Wertungsliste.");
    }
    return *rating;
}

// Puts the text into the field as typing it would: its change processing runs (and may move
// the focus on); where the focus stays, the field is left as after typing.
void TypeInto(QLineEdit* field, const QString& text, const std::function<void()>& change,
              const std::function<void()>& exit) {
    // QLineEdit reports a change only when the text differs. If the field already holds 1650 and
    // 1650 is taken, setText would stay silent, so the change handler is called directly.
    if (field->text() == text) {
        change();
    } else {
        field->setText(text);
    }
    // This has to be tested after the change, which may have moved the focus. It also relies on
    // the dialog being closed already, since until then the field cannot have the focus.
    if (QApplication::focusWidget() == field) {
        exit();
    }
}

void TakeIntoOpponent(TDWZEdit* field, int rating) {
    TypeInto(
        field, QString::number(rating), [field] { field->DWZEditChange(); },
        [field] { field->DWZEditExit(); });
}

// The own rating, and his index and year of birth into the E dialog's fields, confirmed there.
void TakeIntoOldRating(const ListPlayer& player, int rating) {
    TypeInto(
        Form1->DwzAltEdit, QString::number(rating), [] { Form1->DwzAltEditChange(); },
        [] { Form1->DwzAltEditExit(); });
    // A showing re-reads the stored values; an open dialog keeps what is typed there.
    if (!EKoDialog->isVisible()) {
        EKoDialog->FormCreate();
    }
    // Only what the list knows is overwritten. The other field keeps its present content, and
    // Button1Click confirms both together.
    if (player.birthYear) {
        EKoDialog->GebJahrEdit->setText(QString::number(*player.birthYear));
    }
    if (player.index) {
        EKoDialog->TIndexEdit->setText(QString::number(*player.index));
    }
    EKoDialog->Button1Click();
    // What the list lacks stays as it was, and the user is told.
    std::string missing;
    // The year comes first: a player with neither year nor index gets only the message about the
    // year. A missing index is mentioned only where the rule set uses it. Calc is read after
    // Button1Click, so the message names the values then in force.
    if (!player.birthYear) {
        missing =
            "kein Geburtsjahr: es gilt weiter das Geburtsjahr " + std::to_string(Calc.GebJahr);
    } else if (!player.index && RulesInForce().indexMatters) {
        missing = "kein Index: es gilt weiter der Turnierindex " + std::to_string(Calc.TIndex);
    }
    // Thrown last, when the rating and the known values are already in place: it carries the
    // notice and undoes nothing.
    if (!missing.empty()) {
        throw pavona::Error("Für " + Quoted(player.name) + " steht in der Wertungsliste " +
                            missing + ".");
    }
}

// ---------------------------------------------------------------------------------------------
// Where the search is offered

QPointer<TSpielerSuche>& Instance() {
    // A QPointer becomes null by itself when the main window deletes the dialog as its child; a
    // plain pointer would be left dangling for the next set of windows.
    static QPointer<TSpielerSuche> dialog;
    return dialog;
}

void Attach(QLineEdit* field) {
    auto* action = new QAction(QString::fromUtf8(kSearchEntry), field);
    action->setObjectName(QStringLiteral("SucheAction"));
    action->setShortcut(QKeySequence(Qt::Key_F3));
    // The shortcut counts only while its own field has the focus. All 31 fields use F3, and with a
    // wider context Qt would find the key ambiguous and trigger none of them.
    action->setShortcutContext(Qt::WidgetShortcut);
    field->addAction(action);
    QObject::connect(action, &QAction::triggered, field,
                     ui::Handler([field] { SpielerSuche()->OpenFor(field); }));
    // The field's own menu with the search below it.
    field->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(field, &QWidget::customContextMenuRequested, field,
                     [field, action](QPoint pos) {
                         // Built anew at each request, so that its standard entries match the
                         // field's present state. popup() returns at once, so the menu lives on
                         // the heap and deletes itself on closing; the search action belongs to
                         // the field and survives it.
                         QMenu* menu = field->createStandardContextMenu();
                         menu->setObjectName(QStringLiteral("SucheMenu"));
                         menu->setAttribute(Qt::WA_DeleteOnClose);
                         menu->addSeparator();
                         menu->addAction(action);
                         menu->popup(field->mapToGlobal(pos));
                     });
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The dialog

TSpielerSuche::TSpielerSuche(QWidget* parent)
    : QDialog(parent),
      SuchEdit(new QLineEdit(this)),
      TrefferView(new QTableView(this)),
      HinweisLabel(new QLabel(this)),
      ImportButton(new QPushButton(QStringLiteral("Liste importieren…"), this)),
      UebernehmenButton(new QPushButton(QStringLiteral("Übernehmen"), this)),
      SchliessenButton(new QPushButton(QStringLiteral("Schließen"), this)),
      model_(new TrefferModel(&treffer_, this)) {
    setObjectName(QStringLiteral("SpielerSuche"));
    setWindowTitle(QStringLiteral("Spieler suchen"));
    setModal(true);
    // Sized for 96 pixels per inch and grown with the screen's, unlike the classic windows'
    // design pixels: the font by its point size, widths by the same factor.
    QFont font = ui::SansFont(13, false);
    // 9.75 points are 13 pixels at 96 per inch (9.75 * 96 / 72), and grow with the screen's
    // resolution.
    font.setPointSizeF(9.75);
    setFont(font);
    // At 144 pixels per inch the factor is 1.5 and a width of 200 becomes 300; below 96 nothing
    // shrinks.
    const double scale = std::max(1.0, logicalDpiY() / 96.0);
    auto scaled = [scale](int pixels) { return static_cast<int>(std::lround(pixels * scale)); };

    SuchEdit->setObjectName(QStringLiteral("SuchEdit"));
    SuchEdit->setPlaceholderText(QStringLiteral("Name, Vorname – oder Mitglieds- oder FIDE-ID"));
    SuchEdit->setClearButtonEnabled(true);
    auto* nameLabel = new QLabel(QStringLiteral("&Name:"), this);
    nameLabel->setBuddy(SuchEdit);

    TrefferView->setObjectName(QStringLiteral("TrefferView"));
    TrefferView->setAccessibleName(QStringLiteral("Treffer"));
    TrefferView->setModel(model_);
    TrefferView->setSelectionBehavior(QAbstractItemView::SelectRows);
    TrefferView->setSelectionMode(QAbstractItemView::SingleSelection);
    TrefferView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TrefferView->setShowGrid(false);
    TrefferView->setAlternatingRowColors(true);
    TrefferView->setWordWrap(false);
    // Typing stays in the name field; its arrow keys move in the list.
    TrefferView->setFocusPolicy(Qt::NoFocus);
    TrefferView->verticalHeader()->hide();
    // Fixed heights and widths: nothing is measured when the list changes with a keystroke.
    TrefferView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    TrefferView->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView* header = TrefferView->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setHighlightSections(false);
    const int widths[kColumns] = {200, 170, 80, 50, 50, 110};
    for (int column = 0; column < kColumns; ++column) {
        header->resizeSection(column, scaled(widths[column]));
    }
    // The name column takes what the others leave: of the 720 pixels of width they use 460. Calls
    // for a single section need the model to be set already, because the header has no sections
    // without it.
    header->setSectionResizeMode(kName, QHeaderView::Stretch);

    HinweisLabel->setObjectName(QStringLiteral("HinweisLabel"));
    HinweisLabel->setWordWrap(true);
    ImportButton->setObjectName(QStringLiteral("ImportButton"));
    UebernehmenButton->setObjectName(QStringLiteral("UebernehmenButton"));
    SchliessenButton->setObjectName(QStringLiteral("SchliessenButton"));
    // Buttons in a QDialog are auto-default unless told otherwise and would draw Enter to
    // themselves when focused. Here EnsureLists and ShowNoList decide which button Enter presses.
    for (QPushButton* button : {ImportButton, UebernehmenButton, SchliessenButton}) {
        button->setAutoDefault(false);
    }

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(nameLabel);
    searchRow->addWidget(SuchEdit, 1);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(ImportButton);
    buttonRow->addStretch(1);
    buttonRow->addWidget(UebernehmenButton);
    buttonRow->addWidget(SchliessenButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(TrefferView, 1);
    layout->addWidget(HinweisLabel);
    layout->addLayout(buttonRow);
    resize(scaled(720), scaled(400));

    SuchEdit->installEventFilter(this);
    connect(SuchEdit, &QLineEdit::textChanged, this, ui::Handler([this] { SuchEditChange(); }));
    connect(UebernehmenButton, &QPushButton::clicked, this,
            ui::Handler([this] { UebernehmenButtonClick(); }));
    // A double click has already made its row the current one, so the button's handler serves here
    // too.
    connect(TrefferView, &QAbstractItemView::doubleClicked, this,
            ui::Handler([this] { UebernehmenButtonClick(); }));
    connect(ImportButton, &QPushButton::clicked, this,
            ui::Handler([this] { ImportButtonClick(); }));
    connect(SchliessenButton, &QPushButton::clicked, this, &QDialog::reject);
}

TSpielerSuche::~TSpielerSuche() = default;

void TSpielerSuche::OpenToChoose(QLineEdit* field, std::function<void(const ListPlayer&)> chosen) {
    OpenFor(field);
    // Set after OpenFor, which clears chosen_. OpenFor shows the dialog without waiting for the
    // user, so no choice can be made in between.
    chosen_ = std::move(chosen);
}

void TSpielerSuche::OpenFor(QLineEdit* field) {
    field_ = field;
    // Drops the function of an earlier opening; otherwise a choice meant for this field would go
    // to the earlier caller.
    chosen_ = {};
    SuchEdit->clear();
    // clear() reports a change only if some text was there, so the search is run explicitly to
    // empty the table and show the opening hint. Without a usable list ShowNoList has already set
    // both.
    if (EnsureLists()) {
        SuchEditChange();
    }
    PlaceBesideField();
    show();
    raise();
    activateWindow();
    // A disabled field cannot take the focus; without a list, importing one is the next step.
    if (SuchEdit->isEnabled()) {
        SuchEdit->setFocus(Qt::OtherFocusReason);
    } else {
        ImportButton->setFocus(Qt::OtherFocusReason);
    }
}

// Beside the field, its top level with the field's: to its right, else to its left; where the
// screen is too narrow for either, below or above it. Never over the field.
void TSpielerSuche::PlaceBesideField() {
    if (!field_) {
        return;
    }
    const QRect fieldRect(field_->mapToGlobal(QPoint(0, 0)), field_->size());
    const QRect screen = field_->screen()->availableGeometry();
    const QSize outer = ui::OuterGeometry(this).size();
    constexpr int kGap = 6;
    const QPoint candidates[] = {
        {fieldRect.right() + kGap, fieldRect.top()},
        {fieldRect.left() - kGap - outer.width(), fieldRect.top()},
        {fieldRect.left(), fieldRect.bottom() + kGap},
        {fieldRect.left(), fieldRect.top() - kGap - outer.height()},
    };
    // Moves a position so that the whole window lies on the screen. QRect::right() is the last
    // pixel inside, hence the + 1: on a screen from 0 to 1919 a window 720 wide may start at 1200
    // at most. The inner max keeps the upper bound from falling below the lower one, which
    // std::clamp does not allow, when the window is larger than the screen.
    auto clamped = [&](QPoint p) {
        return QPoint(std::clamp(p.x(), screen.left(),
                                 std::max(screen.left(), screen.right() + 1 - outer.width())),
                      std::clamp(p.y(), screen.top(),
                                 std::max(screen.top(), screen.bottom() + 1 - outer.height())));
    };
    // The place to the right also remains the result if each candidate, once moved onto the
    // screen, overlaps the field.
    QPoint topLeft = clamped(candidates[0]);
    for (const QPoint candidate : candidates) {
        const QPoint inside = clamped(candidate);
        // Moving a candidate onto the screen can push it over the field. With a field from x 1440
        // to 1500 on a screen 1920 wide, the right-hand place 1506 becomes 1200 for a window 720
        // wide and overlaps; the left-hand one, 1440 - 6 - 720 = 714, fits.
        if (!QRect(inside, outer).intersects(fieldRect)) {
            topLeft = inside;
            break;
        }
    }
    ui::MoveOuter(this, topLeft);
}

bool TSpielerSuche::EnsureLists() {
    try {
        // Once opened, the lists stay open for later searches, also while they hold no players, so
        // that Import can fill them.
        if (!lists_) {
            lists_ = OpenRatingLists();
        }
        if (!lists_->HasPlayers()) {
            ShowNoList(QStringLiteral("Es ist noch keine Wertungsliste eingelesen."));
            return false;
        }
    } catch (const pavona::Error& e) {
        // Forgetting the lists makes the next opening or import try again. The error appears in
        // the hint label and goes no further.
        lists_.reset();
        ShowNoList(QString::fromUtf8(e.what()));
        return false;
    }
    // Takes back what ShowNoList may have set, and gives Enter in the name field to the button
    // that takes the selected player.
    SuchEdit->setEnabled(true);
    UebernehmenButton->setEnabled(true);
    UebernehmenButton->setDefault(true);
    ImportButton->setDefault(false);
    return true;
}

void TSpielerSuche::ShowNoList(const QString& why) {
    treffer_.clear();
    model_->Refresh();
    // The disabled field is also the sign by which SuchEditChange leaves the message below alone.
    SuchEdit->setEnabled(false);
    UebernehmenButton->setEnabled(false);
    UebernehmenButton->setDefault(false);
    ImportButton->setDefault(true);
    HinweisLabel->setText(
        why + QStringLiteral(" Mit „Liste importieren…“ lesen Sie die DWZ-Liste des "
                             "Schachbunds oder die Elo-Liste der FIDE ein, als ZIP-Datei "
                             "oder die Datei daraus."));
}

void TSpielerSuche::SuchEditChange() {
    // The clear() in OpenFor can lead here before EnsureLists has opened the lists.
    if (!lists_ || !SuchEdit->isEnabled()) {
        return;
    }
    const QString text = SuchEdit->text().trimmed();
    if (text.isEmpty()) {
        treffer_.clear();
    } else {
        treffer_ = lists_->Search(text, kMaxTreffer);
    }
    model_->Refresh();
    if (!treffer_.empty()) {
        // selectRow also makes the first row current, and the current row is what
        // UebernehmenButtonClick takes; Enter straight after typing therefore takes the first
        // match.
        TrefferView->selectRow(0);
    }
    if (text.isEmpty()) {
        HinweisLabel->setText(
            QStringLiteral("Den Namen eingeben, etwa „Müller, Hans“ oder „mül“."));
    } else if (treffer_.empty()) {
        HinweisLabel->setText(QStringLiteral("Kein Spieler gefunden."));
    } else if (treffer_.size() >= kMaxTreffer) {
        // A full table can mean exactly kMaxTreffer matches or more, as the search was given that
        // limit; the hint treats both alike.
        HinweisLabel->setText(
            QStringLiteral("Die %1 besten Treffer; weitere Buchstaben grenzen ein.")
                .arg(treffer_.size()));
    } else {
        HinweisLabel->setText(treffer_.size() == 1
                                  ? QStringLiteral("1 Treffer")
                                  : QStringLiteral("%1 Treffer").arg(treffer_.size()));
    }
}

void TSpielerSuche::UebernehmenButtonClick() {
    const QModelIndex current = TrefferView->currentIndex();
    if (!current.isValid() || !field_) {
        return;
    }
    // A copy, because the function called below may open the dialog again, and that replaces
    // treffer_.
    const ListPlayer player = treffer_[static_cast<std::size_t>(current.row())];
    if (chosen_) {
        // Copied for the same reason: OpenFor empties chosen_, which would destroy the function
        // while it runs. This path does not ask for a rating, so the caller may receive a player
        // without one.
        const auto chosen = chosen_;
        accept();
        chosen(player);
        return;
    }
    const int rating = RatingOf(player);  // without it the dialog stays and nothing is filled
    QLineEdit* field = field_;
    accept();  // the focus is back in the field
    // Only the own rating brings year of birth and index along; an opponent field takes the rating
    // alone.
    if (field == Form1->DwzAltEdit) {
        TakeIntoOldRating(player, rating);
    } else if (auto* opponent = qobject_cast<TDWZEdit*>(field)) {
        TakeIntoOpponent(opponent, rating);
    }
}

void TSpielerSuche::ImportButtonClick() {
    const QString file = QFileDialog::getOpenFileName(
        this, QStringLiteral("Wertungsliste importieren"), QDir::homePath(),
        QStringLiteral("Wertungslisten (*.zip *.csv *.txt *.xml);;Alle Dateien (*)"));
    // The file dialog returns an empty name when the user cancels it.
    if (!file.isEmpty()) {
        Import(file);
    }
}

void TSpielerSuche::Import(const QString& file) {
    // The lists are missing here if opening them failed before. A second failure is not caught in
    // this method and goes on to the caller.
    if (!lists_) {
        lists_ = OpenRatingLists();
    }
    QProgressDialog progress(QStringLiteral("Die Liste wird eingelesen …"),
                             QStringLiteral("Abbrechen"), 0, 1000, this);
    progress.setObjectName(QStringLiteral("ImportProgress"));
    progress.setWindowTitle(QStringLiteral("Liste importieren"));
    // The progress callback handles events in the middle of the import; being modal to the
    // application keeps the user from starting a search or a second import meanwhile.
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    // By default a progress dialog resets and hides itself on reaching its maximum, but work goes
    // on after the bar is full.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.show();
    const bool imported = lists_->Import(file, [&progress](double share, const QString& phase) {
        // After the reading the bar is full and the label says what is done meanwhile.
        progress.setLabelText(phase.isEmpty() ? QStringLiteral("Die Liste wird eingelesen …")
                                              : phase);
        // The bar counts in thousandths: a share of 0.25 gives 250. The clamp keeps a share
        // slightly outside 0 to 1 within the bar's range.
        progress.setValue(static_cast<int>(std::lround(std::clamp(share, 0.0, 1.0) * 1000)));
        // The import occupies this thread, so painting and a click on the cancel button are
        // handled only when events are processed here. Returning false then asks the import to
        // stop.
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    });
    progress.close();
    // Needed after a cancelled import as well, since it sets the controls by whether any players
    // are there now.
    const bool usable = EnsureLists();
    if (usable) {
        ui::FocusTo(SuchEdit);
    }
    if (!imported) {
        HinweisLabel->setText(
            usable ? QStringLiteral("Import abgebrochen: die bisherige Liste bleibt.")
                   : QStringLiteral("Import abgebrochen."));
        return;
    }
    if (usable) {
        // Searches the new list for the text still in the field. This writes its own hint, so the
        // success message has to come after it. If the lists are not usable, the text from
        // ShowNoList stays.
        SuchEditChange();
        HinweisLabel->setText(QStringLiteral("Die Liste ist eingelesen."));
    }
}

bool TSpielerSuche::eventFilter(QObject* watched, QEvent* event) {
    // The table never has the focus, so it gets these keys only by being sent them. Returning true
    // keeps the name field from handling them too; the other keys, such as left and right, remain
    // with the field.
    if (watched == SuchEdit && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                QApplication::sendEvent(TrefferView, event);
                return true;
            default:
                break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TSpielerSuche::done(int result) {
    // Accepting, rejecting and closing through the frame all pass through here, so each returns
    // the focus to the field. The dialog has to be hidden first, because while it is shown it is
    // modal and blocks the window behind it. TypeInto depends on this order.
    QDialog::done(result);
    if (field_) {
        ui::FocusTo(field_);
    }
}

// ---------------------------------------------------------------------------------------------

void AttachPlayerSearch() {
    // To be called once for each set of windows, after they are created: a second call would give
    // each field a second F3 action, and the key would become ambiguous.
    Attach(Form1->DwzAltEdit);
    for (int tag = 1; tag <= 30; ++tag) {
        Attach(GegnerEdit[static_cast<std::size_t>(tag)]);
    }
}

// The dialog is made when first asked for and belongs to Form1, which deletes it; the next call
// after that makes a new one. The rating lists are not opened here but in EnsureLists.
TSpielerSuche* SpielerSuche() {
    QPointer<TSpielerSuche>& dialog = Instance();
    if (!dialog) {
        dialog = new TSpielerSuche(Form1);
    }
    return dialog;
}
