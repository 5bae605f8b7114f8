/*
 * Presents a tournament session as a flat Qt table, one row per player, and writes edited cells
 * back to it. Views ask through data, which checks the index and then picks text, sort key, colour
 * or spoken description, nearly all of it read from the session at that moment. A row number is at
 * once the index into the session's tournament players, file players, results and forecasts. An
 * edit runs through setData into the session, then the whole table is announced as changed and
 * evaluated is emitted. Reset serves for changes in the number of rows, Refresh for changes in
 * values alone.
 */
#include "ui/turnier/PlayerTableModel.h"

#include <QBrush>
#include <QColor>
#include <QStringList>
#include <cmath>

#include "engine/Errors.h"
#include "ui/toolkit/Errors.h"
#include "ui/toolkit/Text.h"
#include "ui/turnier/Format.h"
#include "ui/turnier/Html.h"

namespace turnier {

namespace {

// Colours of where a value comes from, and of a missing one.
const QColor kFromPlayersFile(0xDD, 0xEB, 0xF7);
const QColor kEdited(0xDF, 0xF0, 0xD8);
const QColor kFromRatingList(0xEA, 0xE2, 0xF5);
const QColor kMissing(0xFC, 0xE4, 0xC4);

QString ChangeText(double change) {
    return Signed(change, change == std::round(change) ? 0 : 1);
}

// Collects the notes that apply and joins them with "; ", so an ordinary result gives an empty
// text. A new player rated at stage 2 whose rating is not published gets "Erstbewertung, Stufe 2;
// unter 1400, nicht veröffentlicht".
QString RemarkText(const pavona::TournamentResult& result, std::size_t i) {
    const pavona::TournamentPlayerResult& tr = result.players[i];
    const pavona::PlayerResult& r = tr.result;
    QStringList notes;
    if (r.firstRating && r.newRating) {
        // Stage 0 means no stage to name, so the note then stands without a number.
        notes << (tr.stage > 0 ? QStringLiteral("Erstbewertung, Stufe %1").arg(tr.stage)
                               : QStringLiteral("Erstbewertung"));
    }
    // Excludes the note above, which needs a new rating. The leftover games are counted only if
    // there are some: 0 gives the bare note, 1 "1 Restpartie", 3 "3 Restpartien".
    if (!tr.oldRating && !r.newRating) {
        const auto n = static_cast<int>(tr.leftover.size());
        notes << (n == 0 ? QStringLiteral("keine Erstbewertung")
                         : QStringLiteral("keine Erstbewertung, %1 %2")
                               .arg(n)
                               .arg(n == 1 ? QStringLiteral("Restpartie")
                                           : QStringLiteral("Restpartien")));
    }
    // Asks for an old rating because a new player without games already has his note from the
    // branch above.
    if (tr.oldRating && r.games == 0) {
        notes << QStringLiteral("keine gewertete Partie");
    }
    if (tr.special) {
        notes << QStringLiteral("Sonderwertung");
    }
    // Follows the result's flag alone; the limit named in the text is not compared here.
    if (!r.published) {
        notes << QStringLiteral("unter 1400, nicht veröffentlicht");
    }
    if (r.coefficient && r.coefficient->byHand) {
        notes << QStringLiteral("K aus der Spielerdatei");
    }
    return notes.join(QStringLiteral("; "));
}

// Empty when there is no forecast or no game left to play. A forecast without a points value for
// the chosen goal gives "nicht erreichbar", so that case stays distinct from an empty cell. With 3
// games remaining, a value is followed by "aus 3".
QString PointsNeeded(const std::optional<pavona::Forecast>& f, bool toReach, int remaining) {
    if (!f || remaining == 0) {
        return {};
    }
    const std::optional<double>& points = toReach ? f->pointsToReach : f->pointsToHold;
    if (points) {
        return QStringLiteral("%1 aus %2").arg(Points(*points)).arg(remaining);
    }
    return QStringLiteral("nicht erreichbar");
}

}  // namespace

PlayerTableModel::PlayerTableModel(Session& session, QObject* parent)
    : QAbstractTableModel(parent), session_(session) {}

// Zero under a valid parent, since a table's cells have no children, and zero while no tournament
// is open. The bounds check in data rests on this: it keeps the session's players from being read
// when there are none.
int PlayerTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !session_.Open()
               ? 0
               : static_cast<int>(session_.tournament().players.size());
}

// Does not depend on an open tournament, so the headers remain when there are no rows.
int PlayerTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// The one place that decides which columns can be edited. Text, sorting, colours, tooltips, flags
// and setData all ask here, so a further editable column needs its case here and not in their
// switches.
std::optional<Field> PlayerTableModel::EditableField(int column) {
    switch (column) {
        case Dwz:
            return Field::Dwz;
        case Index:
            return Field::Index;
        case BirthYear:
            return Field::BirthYear;
        case FideK:
            return Field::FideK;
        default:
            return std::nullopt;
    }
}

// Two titles depend on the session, the coefficient's on the rule set and the target column's on
// the target: with 1800 set it reads "Für 1800". That is why Refresh announces the headers too.
QString PlayerTableModel::Header(int column) const {
    switch (column) {
        case Number:
            return QStringLiteral("Nr");
        case Name:
            return QStringLiteral("Name");
        case Federation:
            return QStringLiteral("Land");
        case Dwz:
            return QStringLiteral("DWZ");
        case Elo:
            return QStringLiteral("Elo");
        case Index:
            return QStringLiteral("Index");
        case BirthYear:
            return QStringLiteral("Geb.");
        case Age:
            return QStringLiteral("Alter");
        case FideK:
            return QStringLiteral("FIDE-K");
        case OldRating:
            return QStringLiteral("Alt");
        case Games:
            return QStringLiteral("Partien");
        case Points:
            return QStringLiteral("Punkte");
        case Expected:
            return QStringLiteral("Erwartet");
        case Coefficient:
            return CoefficientName(session_.rules());
        case Performance:
            return QStringLiteral("Leistung");
        case NewRating:
            return QStringLiteral("Neu");
        case Change:
            return QStringLiteral("Diff");
        case Forecast:
            return QStringLiteral("Prognose");
        case ToHold:
            return QStringLiteral("Zum Halten");
        case ToReach:
            return session_.target() ? QStringLiteral("Für %1").arg(*session_.target())
                                     : QStringLiteral("Zum Ziel");
        case Remark:
            return QStringLiteral("Bemerkung");
        default:
            return {};
    }
}

// The row must be valid, as the vectors are indexed unchecked; data sees to that.
QString PlayerTableModel::Text(int row, int column) const {
    const auto i = static_cast<std::size_t>(row);
    const pavona::TournamentPlayer& p = session_.tournament().players[i];
    const pavona::TournamentPlayerResult& tr = session_.result().players[i];
    const pavona::PlayerResult& r = tr.result;
    // Editable columns are answered here and never reach the switch below, which therefore has no
    // cases for them. A missing value gives an empty text, the same form in which setData accepts
    // a deletion.
    if (const std::optional<Field> field = EditableField(column)) {
        const std::optional<int> value = session_.Value(i, *field);
        return value ? QString::number(*value) : QString();
    }
    switch (column) {
        case Number:
            return QString::number(p.startNumber);
        case Name:
            return ui::FromStd(p.name);
        case Federation:
            return ui::FromStd(session_.trf().players[i].federation);
        case Elo:
            return p.fideRating ? QString::number(*p.fideRating) : QString();
        case Age:
            // The age is shown only together with a known birth year, even if the result carries
            // one.
            return p.birthYear && tr.age ? QString::number(*tr.age) : QString();
        case OldRating:
            return Whole(tr.oldRating);
        case Games:
            return QString::number(r.games);
        case Points:
            // Qualified because inside this class Points is the column, which hides the formatting
            // function; the same goes for Number below.
            return turnier::Points(r.points);
        case Expected:
            // A new player without a first rating has no rating to expect points from.
            return r.games > 0 && r.expected && (tr.oldRating || r.newRating)
                       ? turnier::Number(*r.expected, 3)
                       : QString(kNone);
        case Coefficient:
            return r.coefficient && r.coefficient->value > 0
                       ? turnier::Number(r.coefficient->value,
                                         CoefficientDecimals(session_.rules()))
                       : QString(kNone);
        case Performance:
            return Whole(r.performance);
        case NewRating:
            return Whole(r.newRating);
        case Change:
            return r.change ? ChangeText(*r.change) : QString(kNone);
        case Forecast: {
            const PlayerForecast& f = session_.forecast(i);
            // Needs games left, a forecast and a new rating in it; otherwise the cell stays empty.
            // A full cell reads like "1850 (gepaart)", the word telling which kind of forecast it
            // is.
            if (f.remaining == 0 || !f.forecast || !f.forecast->newRating) {
                return {};
            }
            return QStringLiteral("%1 (%2)")
                .arg(*f.forecast->newRating)
                .arg(f.paired ? QStringLiteral("gepaart") : QStringLiteral("Schnitt"));
        }
        case ToHold:
            return PointsNeeded(session_.forecast(i).forecast, false,
                                session_.forecast(i).remaining);
        case ToReach:
            return session_.target() ? PointsNeeded(session_.forecast(i).forecast, true,
                                                    session_.forecast(i).remaining)
                                     : QString();
        case Remark:
            return RemarkText(session_.result(), i);
        default:
            return {};
    }
}

// Gives numbers where Text gives strings, since as text "1850" would come before "950". Columns
// without a case here, such as the name, sort by what they display.
QVariant PlayerTableModel::SortValue(int row, int column) const {
    const auto i = static_cast<std::size_t>(row);
    const pavona::TournamentPlayer& p = session_.tournament().players[i];
    const pavona::TournamentPlayerResult& tr = session_.result().players[i];
    const pavona::PlayerResult& r = tr.result;
    // None sorts below every number.
    const auto number = [](const auto& value) -> QVariant {
        // The cast gives present values the same type as the placeholder, so that a column
        // compares double with double, whether the optional holds an int or a double.
        return value ? QVariant(static_cast<double>(*value)) : QVariant(-1e9);
    };
    if (const std::optional<Field> field = EditableField(column)) {
        return number(session_.Value(i, *field));
    }
    switch (column) {
        case Number:
            return p.startNumber;
        case Elo:
            return number(p.fideRating);
        case Age:
            return p.birthYear && tr.age ? QVariant(*tr.age) : QVariant(-1e9);
        case OldRating:
            return number(tr.oldRating);
        case Games:
            return r.games;
        case Points:
            return r.points;
        case Expected:
            return r.expected.value_or(-1e9);
        case Coefficient:
            return r.coefficient ? r.coefficient->value : -1e9;
        case Performance:
            return number(r.performance);
        case NewRating:
            return number(r.newRating);
        case Change:
            return number(r.change);
        case Forecast: {
            const PlayerForecast& f = session_.forecast(i);
            return f.forecast ? number(f.forecast->newRating) : QVariant(-1e9);
        }
        default:
            return Text(row, column);
    }
}

QVariant PlayerTableModel::data(const QModelIndex& index, int role) const {
    // Besides invalid indexes this stops rows beyond the current count, for instance one a view
    // still holds after the tournament was closed.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const int row = index.row();
    const int column = index.column();
    const auto i = static_cast<std::size_t>(row);
    const std::optional<Field> field = EditableField(column);
    switch (role) {
        // The editor starts with the displayed text, which for editable columns is the plain
        // number that setData can parse again.
        case Qt::DisplayRole:
        case Qt::EditRole:
            return Text(row, column);
        case SortRole:
            return SortValue(row, column);
        case Qt::TextAlignmentRole:
            return column == Name || column == Remark || column == Federation
                       ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                       : QVariant(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            if (field) {
                // Comes before the source, so a missing value has its own colour wherever it might
                // stem from. Values from the tournament file keep the normal background.
                if (session_.Missing(i, *field)) {
                    return QBrush(kMissing);
                }
                switch (session_.SourceOf(i, *field)) {
                    case CellSource::PlayersFile:
                        return QBrush(kFromPlayersFile);
                    case CellSource::Edited:
                        return QBrush(kEdited);
                    case CellSource::RatingList:
                        return QBrush(kFromRatingList);
                    default:
                        break;
                }
            }
            return {};
        // What the colour says, in words: for the eye and for a screen reader.
        case Qt::ToolTipRole:
            // Only a remark with a stage has something to explain; other remarks fall through to
            // the line below and, not being editable, get no tooltip.
            if (column == Remark && session_.result().players[i].stage > 0) {
                return StageExplanation();
            }
            return field ? State(i, *field) : QVariant();
        // Qt's cells tell no screen reader that they are editable; the description does.
        case Qt::AccessibleDescriptionRole:
            return field ? State(i, *field) + QStringLiteral("; mit F2 zu ändern") : QVariant();
        // An empty cell is read as what it is.
        case Qt::AccessibleTextRole: {
            const QString text = Text(row, column);
            // Only a value the session counts as missing is read as "fehlt"; other empty cells
            // stay empty.
            return text.isEmpty() && field && session_.Missing(i, *field) ? QStringLiteral("fehlt")
                                                                          : text;
        }
        default:
            return {};
    }
}

// Words for the same states that the background colours show, and also for values from the
// tournament file, which have no colour. A missing DWZ has its own text because the player is then
// rated as a new one, while the other fields ask for an entry.
QString PlayerTableModel::State(std::size_t i, Field field) const {
    if (session_.Missing(i, field)) {
        return field == Field::Dwz ? QStringLiteral("fehlt: keine DWZ, als neuer Spieler gewertet")
                                   : QStringLiteral("fehlt: bitte eintragen");
    }
    switch (session_.SourceOf(i, field)) {
        case CellSource::PlayersFile:
            return QStringLiteral("aus der Spielerdatei");
        case CellSource::Edited:
            return QStringLiteral("im Fenster geändert");
        case CellSource::TrfFile:
            return QStringLiteral("aus der Turnierdatei");
        case CellSource::RatingList:
            return QStringLiteral("aus der Wertungsliste");
        case CellSource::None:
            break;
    }
    return {};
}

// Rows have no header; the player's number is a column of its own.
QVariant PlayerTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return Header(section);
    }
    if (role == Qt::ToolTipRole && EditableField(section)) {
        return QStringLiteral("Doppelklick zum Ändern; leer löscht den Wert");
    }
    return {};
}

Qt::ItemFlags PlayerTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && EditableField(index.column())) {
        f |= Qt::ItemIsEditable;
    }
    return f;
}

// Takes the editor's text: " 1850 " is trimmed and stored as 1850, an empty text passes no number
// and so deletes the value, "18x" raises an error. Returns true only if the session took the edit.
bool PlayerTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Asking for the column before testing the index does no harm: an invalid index has column -1,
    // which is not editable.
    const std::optional<Field> field = EditableField(index.column());
    if (role != Qt::EditRole || !field || !index.isValid()) {
        return false;
    }
    bool done = false;
    ui::Guarded([&] {
        const QString text = value.toString().trimmed();
        std::optional<int> number;
        if (!text.isEmpty()) {
            bool ok = false;
            number = text.toInt(&ok);
            if (!ok) {
                throw pavona::Error("„" + ui::ToStd(text) + "“ ist keine ganze Zahl");
            }
        }
        session_.Edit(static_cast<std::size_t>(index.row()), *field, number);
        // Set last, so that an error from the parsing or from Edit leaves it false and neither the
        // refresh nor the signal follows.
        done = true;
    });
    if (done) {
        // The table is refreshed before evaluated goes out, so listeners find its views already
        // notified.
        Refresh();
        emit evaluated();
    }
    return done;
}

// Makes views drop their indexes and selection and ask for the rows again. Refresh cannot replace
// it when the number of players changes, since dataChanged speaks only of existing cells.
void PlayerTableModel::Reset() {
    beginResetModel();
    endResetModel();
}

// Announces every cell instead of the edited one, because results, remarks and forecasts may
// change along with it. Without rows there is no last cell to name, so only the headers are
// announced.
void PlayerTableModel::Refresh() {
    if (rowCount() > 0) {
        emit dataChanged(this->index(0, 0), this->index(rowCount() - 1, ColumnCount - 1));
    }
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

}  // namespace turnier
