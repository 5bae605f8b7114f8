/*
 * Keeps one player's card in memory, fills it from the rating lists, tournament files or typed
 * games, and turns it to JSON and back. Adding or removing an event changes only the inputs;
 * results, notices and the error text change when Evaluate runs, which Load does itself as its
 * last step. Events and their sources are two parallel vectors, so whatever changes one must
 * change the other at the same index. Loading goes through the same AddFile and AddEvent as
 * interactive use, on a separate session that replaces the current one at the end.
 */
#include "ui/karte/KarteSession.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "base/Errors.h"
#include "lists/Database.h"

namespace karte {

namespace pc = pavona::card;

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// A missing key or a value that is no string gives an empty string, so absent text in a card is no
// error.
std::string S(const QJsonValue& v) {
    return v.toString().toStdString();
}

// Zero-padded year-month-day, so 8 June 2026 becomes "2026-06-08"; no date is written as null,
// which DayOf reads back as none.
QJsonValue DayValue(const std::optional<pavona::Date>& d) {
    if (!d) {
        return QJsonValue::Null;
    }
    return QString::asprintf("%04d-%02d-%02d", d->year, d->month, d->day);
}

std::optional<pavona::Date> DayOf(const QJsonValue& v) {
    if (!v.isString()) {
        return std::nullopt;
    }
    return pc::ParseDay(S(v));
}

QJsonValue IntValue(const std::optional<int>& v) {
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

// Null, a missing key and text all give none. JSON has one number type, hence isDouble; toInt
// yields 0 for a number with a fraction, so 1500.5 reads as 0 and not as none.
std::optional<int> IntOf(const QJsonValue& v) {
    return v.isDouble() ? std::optional<int>(v.toInt()) : std::nullopt;
}

// These words are part of the card format: StateOf must know the same ones, or a saved state comes
// back as Auto.
const char* StateKey(pc::EventState s) {
    switch (s) {
        case pc::EventState::Counted:
            return "gewertet";
        case pc::EventState::Pending:
            return "offen";
        case pc::EventState::Auto:
            break;
    }
    return "auto";
}

// Any other word, a missing one included, counts as Auto.
pc::EventState StateOf(const QString& s) {
    if (s == QLatin1String("gewertet")) {
        return pc::EventState::Counted;
    }
    if (s == QLatin1String("offen")) {
        return pc::EventState::Pending;
    }
    return pc::EventState::Auto;
}

}  // namespace

KarteSession::KarteSession() = default;

std::optional<std::filesystem::path> KarteSession::DatabasePath() const {
    if (!database) {
        return std::nullopt;
    }
    // An optional holding an empty path asks for the default place; an optional holding nothing
    // was already answered above with no lists.
    const std::filesystem::path path =
        database->empty() ? pavona::lists::DefaultDatabasePath() : *database;
    // The overload with an error code does not throw: a path that cannot be examined counts as no
    // database.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        return std::nullopt;
    }
    return path;
}

void KarteSession::Evaluate() {
    error_.clear();
    // Starts over from the files' notices, so that repeated evaluations don't pile up the chain's
    // notices.
    notices_ = fileNotices_;
    try {
        chain_ = pc::EvaluateChain(card);
        notices_.insert(notices_.end(), chain_.notices.begin(), chain_.notices.end());
    } catch (const pavona::Error& e) {
        // Drops the previous result, so no outdated chain stands beside the new error. The files'
        // notices stay.
        chain_ = {};
        error_ = e.what();
    }
}

void KarteSession::TakeFromList(const std::string& id) {
    const std::optional<std::filesystem::path> path = DatabasePath();
    if (!path) {
        throw pavona::Error("Es sind keine Wertungslisten eingelesen (pavona-liste import …)");
    }
    pavona::lists::Database db(*path, pavona::lists::Database::Mode::ReadOnly);
    const std::optional<pc::ListEntry> entry = pc::FindInList(db, pc::KeyFromText(id));
    if (!entry) {
        throw pavona::Error("Zur ID " + id + " steht niemand in der DWZ-Liste");
    }
    // Reached only once the entry is found: an unknown ID or a missing database leaves the card
    // alone. Events already on the card are kept.
    key = entry->key;
    card.player = entry->key.name;
    card.start = entry->start;
    // Every dated list that holds him is an official point of the course.
    card.official = pc::OfficialValues(db, entry->key);
}

void KarteSession::AddFile(const std::string& path, const std::string& players) {
    const std::optional<std::filesystem::path> db = DatabasePath();
    // Reads the files before anything is changed, so an error thrown here leaves events and
    // sources as they were. The key decides which player of the tournament is meant.
    pc::FileEvent f = pc::EventFromFiles(path, players, key, db);
    card.events.push_back(std::move(f.event));
    sources.push_back({true, path, players});
    // Named by an ID, the player takes his name from the first file that holds him.
    const pc::Event& added = card.events.back();
    // A card started with only an ID may show that ID as the player's name. It is replaced if it
    // is empty, the FIDE ID or the first of the other IDs; any other text is taken as a chosen
    // name and stays.
    if (key.name.empty()) {
        key.name = added.tournament->players[static_cast<std::size_t>(added.player)].name;
        if (card.player.empty() || card.player == key.fideId ||
            (!key.ids.empty() && card.player == key.ids.front())) {
            card.player = key.name;
        }
    }
    for (std::string& n : f.notices) {
        fileNotices_.push_back(std::move(n));
    }
}

void KarteSession::AddEvent(pc::Event event) {
    card.events.push_back(std::move(event));
    // The default source has file = false, which makes Save write the games themselves.
    sources.push_back({});
}

// An index outside the list, such as -1 for no selection, is ignored.
void KarteSession::Remove(int event) {
    if (event < 0 || event >= static_cast<int>(card.events.size())) {
        return;
    }
    card.events.erase(card.events.begin() + event);
    sources.erase(sources.begin() + event);
}

QByteArray KarteSession::Save() const {
    QJsonObject root;
    root[QStringLiteral("format")] = QStringLiteral("pavona-karte");
    root[QStringLiteral("version")] = kCardVersion;
    // The key's name is not written separately: Load sets it from this field, and the key's birth
    // year from the start values.
    root[QStringLiteral("spieler")] = Q(card.player);
    QJsonObject k;
    k[QStringLiteral("fideId")] = Q(key.fideId);
    QJsonArray ids;
    for (const std::string& id : key.ids) {
        ids.append(Q(id));
    }
    k[QStringLiteral("ids")] = ids;
    root[QStringLiteral("schluessel")] = k;
    const pc::Start& s = card.start;
    QJsonObject start;
    start[QStringLiteral("dwz")] = IntValue(s.dwz);
    start[QStringLiteral("index")] = IntValue(s.index);
    start[QStringLiteral("fide")] = s.fromFide;
    start[QStringLiteral("geburtsjahr")] = IntValue(s.birthYear);
    start[QStringLiteral("letzteAuswertung")] = DayValue(s.lastEvaluation);
    start[QStringLiteral("stand")] = DayValue(s.listDate);
    root[QStringLiteral("start")] = start;
    QJsonArray official;
    for (const pc::OfficialValue& v : card.official) {
        QJsonObject o;
        o[QStringLiteral("datum")] = DayValue(v.date);
        o[QStringLiteral("dwz")] = v.dwz;
        o[QStringLiteral("index")] = IntValue(v.index);
        o[QStringLiteral("liste")] = Q(v.list);
        official.append(o);
    }
    root[QStringLiteral("offiziell")] = official;
    QJsonArray events;
    for (std::size_t i = 0; i < card.events.size(); ++i) {
        const pc::Event& e = card.events[i];
        QJsonObject o;
        o[QStringLiteral("name")] = Q(e.name);
        o[QStringLiteral("von")] = DayValue(e.firstDay);
        o[QStringLiteral("bis")] = DayValue(e.lastDay);
        o[QStringLiteral("status")] = QLatin1String(StateKey(e.state));
        o[QStringLiteral("nachtraeglich")] = e.late;
        o[QStringLiteral("gegnerAnheben")] = e.liftOpponents;
        // A file event stores only its two paths and the settings above, not its games. Load tells
        // the two kinds apart by the presence of "datei".
        if (sources[i].file) {
            o[QStringLiteral("datei")] = Q(sources[i].path);
            o[QStringLiteral("spielerdatei")] = Q(sources[i].players);
        } else {
            QJsonArray games;
            for (const pc::TypedGame& g : e.games) {
                // Each game is a pair of rating and points: a draw against 1900 is [1900, 0.5].
                // Load reads them by position.
                games.append(QJsonArray{g.opponentRating, g.points});
            }
            o[QStringLiteral("partien")] = games;
            o[QStringLiteral("quelle")] = Q(e.source);
        }
        events.append(o);
    }
    root[QStringLiteral("turniere")] = events;
    QJsonObject plan;
    plan[QStringLiteral("gegner")] = Q(planned);
    plan[QStringLiteral("am")] = Q(plannedDay);
    plan[QStringLiteral("ziel")] = target;
    root[QStringLiteral("geplant")] = plan;
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

void KarteSession::Load(const QByteArray& bytes, const QString& fileName) {
    const std::string name = pavona::base::Quoted(fileName.toStdString());
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    const QJsonObject root = doc.object();
    // Broken JSON gives a null document; valid JSON that is no object gives an empty root, which
    // fails the format test.
    if (doc.isNull() ||
        root.value(QStringLiteral("format")).toString() != QLatin1String("pavona-karte")) {
        throw pavona::Error("Die Datei " + name + " ist keine Spielerkarte von Pavona");
    }
    // A missing version reads as 0 and is accepted; with kCardVersion at 1, the first one refused
    // is 2.
    const int version = root.value(QStringLiteral("version")).toInt();
    if (version > kCardVersion) {
        throw pavona::Error("Die Karte " + name +
                            " stammt von einer neueren Version von Pavona "
                            "(Kartenformat " +
                            std::to_string(version) +
                            "); diese liest bis "
                            "Format " +
                            std::to_string(kCardVersion));
    }
    // Everything is read into a second session, so an exception from a tournament file leaves the
    // open card untouched.
    KarteSession next;
    // The database is not part of the card file, and AddFile below needs it.
    next.database = database;
    next.card.player = S(root.value(QStringLiteral("spieler")));
    const QJsonObject k = root.value(QStringLiteral("schluessel")).toObject();
    // The key must be complete before the tournaments are read, because AddFile looks for the
    // player with it.
    next.key.name = next.card.player;
    next.key.fideId = S(k.value(QStringLiteral("fideId")));
    for (const QJsonValue& id : k.value(QStringLiteral("ids")).toArray()) {
        next.key.ids.push_back(S(id));
    }
    const QJsonObject start = root.value(QStringLiteral("start")).toObject();
    pc::Start& s = next.card.start;
    s.dwz = IntOf(start.value(QStringLiteral("dwz")));
    s.index = IntOf(start.value(QStringLiteral("index")));
    s.fromFide = start.value(QStringLiteral("fide")).toBool();
    s.birthYear = IntOf(start.value(QStringLiteral("geburtsjahr")));
    s.lastEvaluation = DayOf(start.value(QStringLiteral("letzteAuswertung")));
    s.listDate = DayOf(start.value(QStringLiteral("stand")));
    next.key.birthYear = s.birthYear;
    for (const QJsonValue& v : root.value(QStringLiteral("offiziell")).toArray()) {
        const QJsonObject o = v.toObject();
        const std::optional<pavona::Date> d = DayOf(o.value(QStringLiteral("datum")));
        // An official value without a readable date is left out.
        if (d) {
            next.card.official.push_back({*d, o.value(QStringLiteral("dwz")).toInt(),
                                          IntOf(o.value(QStringLiteral("index"))),
                                          S(o.value(QStringLiteral("liste")))});
        }
    }
    for (const QJsonValue& v : root.value(QStringLiteral("turniere")).toArray()) {
        const QJsonObject o = v.toObject();
        if (o.contains(QStringLiteral("datei"))) {
            next.AddFile(S(o.value(QStringLiteral("datei"))),
                         S(o.value(QStringLiteral("spielerdatei"))));
        } else {
            pc::Event e;
            for (const QJsonValue& g : o.value(QStringLiteral("partien")).toArray()) {
                const QJsonArray pair = g.toArray();
                e.games.push_back({pair.at(0).toInt(), pair.at(1).toDouble()});
            }
            e.source = S(o.value(QStringLiteral("quelle")));
            next.AddEvent(std::move(e));
        }
        // Both branches have just appended this event. The stored settings now go over what
        // AddFile took from the files, so a changed name or state survives.
        pc::Event& e = next.card.events.back();
        e.name = S(o.value(QStringLiteral("name")));
        e.firstDay = DayOf(o.value(QStringLiteral("von")));
        // Without a stored last day the event keeps the one it already has.
        if (const auto last = DayOf(o.value(QStringLiteral("bis")))) {
            e.lastDay = last;
        }
        e.state = StateOf(o.value(QStringLiteral("status")).toString());
        e.late = o.value(QStringLiteral("nachtraeglich")).toBool();
        e.liftOpponents = o.value(QStringLiteral("gegnerAnheben")).toBool();
    }
    const QJsonObject plan = root.value(QStringLiteral("geplant")).toObject();
    next.planned = S(plan.value(QStringLiteral("gegner")));
    next.plannedDay = S(plan.value(QStringLiteral("am")));
    next.target = plan.value(QStringLiteral("ziel")).toInt();
    *this = std::move(next);
    // The results are not stored in the card, so they are computed anew. A chain error ends up in
    // error() and does not make the loading fail.
    Evaluate();
}

}  // namespace karte
