/*
 * Builds the tournament's HTML: a line of facts, the page of one player, and the whole printed
 * report. ReportHtml sorts the players once with RankList and hands that order to the tables after
 * it, while PlayerHtml can stand alone or be appended per player. A player is known by one index,
 * which must mean the same person in the tournament, the result, the TRF lines, the session and
 * the table model. The small helpers return finished HTML, so text from files has to be escaped
 * before it reaches them.
 */
#include "ui/turnier/Html.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "engine/PlayerDetail.h"
#include "ui/toolkit/Text.h"
#include "ui/turnier/Format.h"
#include "ui/turnier/PlayerTableModel.h"

#ifndef PAVONA_VERSION
// Used when the build defines no version. A definition from the build has to be a quoted string
// too, because the report's closing line wraps it in QStringLiteral.
#define PAVONA_VERSION "0"
#endif

namespace turnier {

namespace {

// Makes text from the files fit for HTML, so that a name such as "A<B" shows as written instead of
// opening a tag. The result is markup: escaping it a second time would show the entities
// themselves.
QString Escaped(const std::string& text) {
    return ui::FromStd(text).toHtmlEscaped();
}

QString Colour(char colour) {
    return colour == 'w'   ? QStringLiteral("Weiß")
           : colour == 'b' ? QStringLiteral("Schwarz")
                           : QString(kNone);
}

// The texts are already HTML, as the "&lt;" in the results under one move shows, so they go into a
// cell without Escaped. A code that has no case here reads as not paired.
QString ResultText(char result) {
    switch (result) {
        case '1':
            return QStringLiteral("1");
        case '=':
            return QStringLiteral("½");
        case '0':
            return QStringLiteral("0");
        case '+':
            return QStringLiteral("+ kampflos");
        case '-':
            return QStringLiteral("− kampflos");
        case 'W':
            return QStringLiteral("1 &lt;1 Zug");
        case 'D':
            return QStringLiteral("½ &lt;1 Zug");
        case 'L':
            return QStringLiteral("0 &lt;1 Zug");
        case 'H':
            return QStringLiteral("½ frei");
        case 'F':
            return QStringLiteral("1 frei");
        case 'Z':
            return QStringLiteral("0 frei");
        default:
            return QStringLiteral("nicht gepaart");
    }
}

// Cells are inserted as they are, so the caller escapes them. Tag and cell go in with one arg
// call: Qt then replaces both markers in a single pass, and a "%1" inside a cell's text stays
// untouched.
QString Row(const QStringList& cells, bool header = false) {
    const QString tag = header ? QStringLiteral("th") : QStringLiteral("td");
    QString html = QStringLiteral("<tr>");
    for (const QString& cell : cells) {
        html += QStringLiteral("<%1 nowrap>%2</%1>").arg(tag, cell);
    }
    return html + QStringLiteral("</tr>");
}

// The coefficient and its parts as the rule set names them.
QString CoefficientParts(pavona::RuleSetId rules, const pavona::Coefficient& c) {
    const pavona::RuleSetInfo& info = pavona::Info(rules);
    const QString value = QStringLiteral("%1 = %2").arg(ui::FromStd(info.coefficientSymbol),
                                                        Number(c.value, info.coefficientDecimals));
    // A coefficient set by hand was not computed from parts, so the breakdown is left out and its
    // origin is named instead.
    if (c.byHand) {
        return value + QStringLiteral(" (aus der Spielerdatei)");
    }
    QStringList parts;
    for (const pavona::CoefficientPart& part : info.coefficientParts(c)) {
        if (part.value) {
            // Whole parts are shown without decimals, others with three: 15.0 becomes "15" and
            // 0.75 becomes "0,750". Parts without a value do not appear at all.
            const double v = *part.value;
            parts << QStringLiteral("%1 %2").arg(ui::FromStd(part.label),
                                                 Number(v, v == std::round(v) ? 0 : 3));
        }
    }
    return parts.isEmpty() ? value
                           : value + QStringLiteral(": ") + parts.join(QStringLiteral(", "));
}

// Whom the forecast counts in the rounds left.
QString RemainingOpponents(const Session& session, std::size_t i) {
    const PlayerForecast& f = session.forecast(i);
    // The empty string lets PlayerHtml append the result without a test of its own: nothing is
    // added once the tournament is over, for a player without a forecast, or when he has no rounds
    // left.
    if (!session.Running() || !f.forecast || f.remaining == 0) {
        return {};
    }
    const pavona::TournamentResult& result = session.result();
    // Without known pairings the forecast has no opponents to name, so the text gives the number
    // of rounds and the average rating it uses in their place. An average of 1523.5 is shown as
    // 1524.
    if (!f.paired) {
        return QStringLiteral("<p>Prognose: %1 gegen den Schnitt der bisherigen Gegner, %2</p>")
            .arg(f.remaining == 1 ? QStringLiteral("die restliche Runde")
                                  : QStringLiteral("%1 restliche Runden").arg(f.remaining))
            // As the forecast counts it: rounded half up.
            .arg(static_cast<int>(std::floor(result.players[i].result.average + 0.5)));
    }
    QStringList opponents;
    // The opponents are positions in the player lists, not start numbers, and at() throws if one
    // lies outside. An opponent without an old rating is still named, with the note that he does
    // not count.
    for (const int o : f.opponents) {
        const auto k = static_cast<std::size_t>(o);
        const pavona::TournamentPlayer& p = session.tournament().players.at(k);
        const std::optional<int>& rating = result.players.at(k).oldRating;
        opponents << QStringLiteral("%1 %2 (%3)")
                         .arg(p.startNumber)
                         .arg(Escaped(p.name), rating ? QString::number(*rating)
                                                      : QStringLiteral("neu, zählt nicht"));
    }
    return QStringLiteral("<p>Prognose gegen die noch nicht getroffenen Gegner: %1</p>")
        .arg(opponents.isEmpty() ? QString(kNone) : opponents.join(QStringLiteral(", ")));
}

}  // namespace

// Sits outside the unnamed namespace, so code beyond this one can show the same wording.
// ReportHtml adds it to its legend when a player in the list has a stage above 0.
QString StageExplanation() {
    return QStringLiteral(
        "Erstbewertung, Stufe 1: aus den Partien gegen bewertete Spieler (und Restpartien); "
        "Stufe 2: zählt auch die Partien gegen Spieler der Stufe 1, mit deren Startwert");
}

// Collects the facts in a list and joins them at the end, so that a missing one leaves no stray
// separator. The result is HTML: place and rule-set name are escaped here and must not be escaped
// again.
QString TournamentFacts(const Session& session) {
    const pavona::Tournament& t = session.tournament();
    const pavona::tournament::TournamentFacts& f = session.assembled().facts;
    const auto date = [](const pavona::Date& d) { return DateText(d.year, d.month, d.day); };
    QStringList facts;
    if (!f.place.empty()) {
        facts << Escaped(f.place);
    }
    // A range needs both days, and they must differ. A one-day event, or one with no known start,
    // shows its last day alone; without a last day no date appears, even if the start is known.
    if (f.startDay && t.lastDay && !(*f.startDay == *t.lastDay)) {
        facts << QStringLiteral("%1 bis %2").arg(date(*f.startDay), date(*t.lastDay));
    } else if (t.lastDay) {
        facts << QStringLiteral("letzter Tag %1").arg(date(*t.lastDay));
    }
    facts << Escaped(std::string(pavona::Info(session.rules()).name));
    if (session.lift()) {
        facts << QStringLiteral("Wertungszahlen angehoben");
    }
    facts << QStringLiteral("%1 Spieler").arg(t.players.size());
    facts << QStringLiteral("%1 Runden").arg(session.rounds());
    // The extra counts are appended only when above zero, so a tournament with 20 rated games and
    // 2 forfeits reads "20 gewertete Partien, 2 kampflos" and says nothing of byes.
    QString games = QStringLiteral("%1 gewertete Partien").arg(f.ratedGames);
    if (f.forfeits > 0) {
        games += QStringLiteral(", %1 kampflos").arg(f.forfeits);
    }
    if (f.underOneMove > 0) {
        games += QStringLiteral(", %1 unter einem Zug").arg(f.underOneMove);
    }
    if (f.byes > 0) {
        games += QStringLiteral(", %1 spielfrei").arg(f.byes);
    }
    facts << games;
    if (session.Running()) {
        facts << QStringLiteral("noch nicht beendet");
    }
    return facts.join(QStringLiteral(" · "));
}

// Returns a fragment without html or body tags, which ReportHtml can wrap in a page of its own.
// The lists are read with at(), so an index past the end of one throws std::out_of_range instead
// of reading beyond it.
QString PlayerHtml(const Session& session, std::size_t i) {
    const pavona::Tournament& t = session.tournament();
    const pavona::TournamentResult& result = session.result();
    const pavona::TournamentPlayer& p = t.players.at(i);
    const pavona::TournamentPlayerResult& tr = result.players.at(i);
    const pavona::PlayerResult& r = tr.result;
    const pavona::PlayerDetail detail = pavona::DetailOf(t, result, i);

    // The number goes in before the name on purpose: chained arg calls search the text already
    // filled in, so a percent sign with a digit in a name would otherwise be taken for the next
    // marker.
    QString html = QStringLiteral("<h3>%1. %2</h3>").arg(p.startNumber).arg(Escaped(p.name));
    QStringList facts;
    facts << QStringLiteral("Alt %1").arg(Whole(tr.oldRating));
    // The index belongs to a DWZ, so a player without one gets no index here.
    if (p.dwz) {
        facts << QStringLiteral("Index %1").arg(p.index);
    }
    // Both the birth year and the computed age are needed; if either is missing, the line says
    // that he is rated as an adult.
    facts << (p.birthYear && tr.age
                  ? QStringLiteral("Alter %1").arg(*tr.age)
                  : QStringLiteral("ohne Geburtsjahr (als Erwachsener gewertet)"));
    facts << QStringLiteral("%1 aus %2 Partien").arg(Points(r.points)).arg(r.games);
    html += QStringLiteral("<p>%1</p>").arg(facts.join(QStringLiteral(" · ")));
    if (const std::string club = session.ClubOf(i); !club.empty()) {
        html += QStringLiteral("<p>Verein laut DWZ-Liste: %1</p>").arg(Escaped(club));
    }

    QStringList values;
    // Three cases follow: a player with an old rating shows how it changed, one without it but
    // with a new rating shows how his first rating came about, and one with neither shows the
    // games kept for later.
    if (tr.oldRating) {
        values << QStringLiteral("Erwartet %1")
                      .arg(r.expected ? Number(*r.expected, 3) : QString(kNone))
               << QStringLiteral("Schnitt der Gegner %1").arg(Number(r.average, 0));
        // A coefficient of 0 is treated like a missing one and leaves no line, so no breakdown is
        // printed for it.
        if (r.coefficient && r.coefficient->value > 0) {
            values << CoefficientParts(result.rules, *r.coefficient);
        }
        values << QStringLiteral("Leistung %1").arg(Whole(r.performance))
               << QStringLiteral("neu %1").arg(Whole(r.newRating));
        // Whole changes are shown without decimals and others with one: 12.0 becomes "+12", 12.5
        // becomes "+12,5".
        if (r.change) {
            values << QStringLiteral("Differenz %1")
                          .arg(Signed(*r.change, *r.change == static_cast<int>(*r.change) ? 0 : 1));
        }
        if (tr.special) {
            values << QStringLiteral("Sonderwertung: seine Gegner zählen ihn mit der Leistung");
        }
    } else if (r.newRating) {
        // Stage and start value appear together, and only for a first rating that had a start
        // value. The iteration's result and its correction depend on the detail alone, so they can
        // be present or absent independently.
        if (tr.startValue) {
            values << QStringLiteral("Stufe %1").arg(tr.stage)
                   << QStringLiteral("Startwert der Iteration %1").arg(*tr.startValue);
        }
        if (detail.correction) {
            values << QStringLiteral("Ergebnis der Iteration %1").arg(Whole(r.performance))
                   << QStringLiteral("Korrektur %1").arg(Signed(*detail.correction, 0));
        }
        values << QStringLiteral("Erstbewertung %1").arg(*r.newRating);
        if (!r.published) {
            values << QStringLiteral("unter 1400, nicht veröffentlicht");
        }
    } else {
        values << QStringLiteral("keine Erstbewertung");
        // Each leftover game is written as opponent's rating and points, so a draw against 1650
        // reads "1650:0,5". The line is left out when there are none.
        if (!tr.leftover.empty()) {
            QStringList kept;
            for (const pavona::LeftoverGame& g : tr.leftover) {
                kept << QStringLiteral("%1:%2").arg(g.opponentRating).arg(Points(g.points));
            }
            values << QStringLiteral("Restpartien für später: %1").arg(kept.join(QChar(' ')));
        }
    }
    html += QStringLiteral("<p>%1</p>").arg(values.join(QStringLiteral("<br>")));
    html += RemainingOpponents(session, i);

    html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">");
    html += Row({QStringLiteral("Rd."), QStringLiteral("Gegner"), QStringLiteral("gezählt"),
                 QStringLiteral("Farbe"), QStringLiteral("Erg."), QStringLiteral("Erwartet"),
                 QStringLiteral("Anteil")},
                true);
    const pavona::tournament::TrfPlayer& line = session.trf().players.at(i);
    // The next entry of detail.games to use. The details hold no place for unrated rounds, so this
    // moves on only at a rated one: with a win, a bye and a draw, round 1 takes entry 0 and round
    // 3 takes entry 1.
    std::size_t game = 0;
    for (const pavona::tournament::TrfRound& round : line.rounds) {
        QString opponent = QString(kNone);
        QString counted, expected, share;
        // The TRF names the opponent by start number, so he is looked up by that and not by
        // position. An opponent of 0 means there was none; then, or when no player has the number,
        // the dash stays.
        if (round.opponent != 0) {
            for (const pavona::TournamentPlayer& o : t.players) {
                if (o.startNumber == round.opponent) {
                    opponent = QStringLiteral("%1 %2").arg(o.startNumber).arg(Escaped(o.name));
                }
            }
        }
        // Forfeits, byes and games under one move take no detail and keep their last cells empty.
        // The size test comes before the access, so a round beyond the details also gets empty
        // cells.
        if (round.opponent != 0 && pavona::tournament::IsRatedResult(round.result) &&
            game < detail.games.size()) {
            const pavona::GameDetail& g = detail.games[game++];
            counted = g.opponentRating ? QString::number(*g.opponentRating)
                                       : QStringLiteral("zählt nicht");
            expected = g.expected ? Number(*g.expected, 3) : QString();
            share = g.share ? Signed(*g.share, 2) : QString();
        }
        html += Row({QString::number(round.number), opponent, counted, Colour(round.colour),
                     ResultText(round.result), expected, share});
    }
    return html + QStringLiteral("</table>");
}

namespace {

// The marks of values not taken from the tournament or players file, as pavona-auswertung
// marks them, and one for values typed in the window.
constexpr char16_t kDefaultMark = u'*';
constexpr char16_t kListMark = u'°';
constexpr char16_t kEditedMark = u'#';

// Notes which marks have been printed. One object goes through the whole rank list, and the legend
// below the table then explains just the marks that occur in it.
struct Marks {
    bool defaults = false;
    bool list = false;
    bool edited = false;
};

// Appends at most one mark, and the order of the tests decides which: a value typed in the window
// wins over where the value first came from. An index of 1 set by default shows as "1*"; once
// edited to 5 it shows as "5#". Pass no field for a value that cannot be edited. The text is not
// escaped here.
QString Marked(const Session& session, std::size_t i, std::optional<Field> field,
               std::optional<pavona::tournament::ValueSource> source, const QString& text,
               Marks& marks) {
    // Comes first so that a missing value is a bare dash and sets no flag; otherwise the legend
    // could explain a mark that stands beside no value.
    if (text.isEmpty()) {
        return QString(kNone);
    }
    if (field && session.SourceOf(i, *field) == CellSource::Edited) {
        marks.edited = true;
        return text + kEditedMark;
    }
    if (source == pavona::tournament::ValueSource::List) {
        marks.list = true;
        return text + kListMark;
    }
    if (source == pavona::tournament::ValueSource::Default) {
        marks.defaults = true;
        return text + kDefaultMark;
    }
    return text;
}

// A player's points in the whole tournament: the file's, else counted from his rounds.
double Score(const pavona::tournament::TrfPlayer& line) {
    bool ok = false;
    const double points = QString::fromStdString(line.points).toDouble(&ok);
    if (ok) {
        return points;
    }
    double sum = 0;
    for (const pavona::tournament::TrfRound& r : line.rounds) {
        // These are tournament points, not rated ones, so forfeit wins, games under one move and
        // byes count too. The results 1, =, H and 0 add up to 1 + 0.5 + 0.5 + 0 = 2.
        switch (r.result) {
            case '1':
            case '+':
            case 'W':
            case 'F':
                sum += 1;
                break;
            case '=':
            case 'D':
            case 'H':
                sum += 0.5;
                break;
            default:
                break;
        }
    }
    return sum;
}

// One line of the ranking. The player is a position in the TRF lines, which stays valid after
// sorting; the place is text, since it may be shared and is only ever printed.
struct Placed {
    std::size_t player;
    QString place;
    double score;
};

// The TRF's ranks where every player line has one; else by points, equal points sharing the
// place, start numbers ordering them within.
std::vector<Placed> RankList(const Session& session) {
    const std::vector<pavona::tournament::TrfPlayer>& lines = session.trf().players;
    std::vector<Placed> list;
    // Ranks are used for the whole list or not at all: a single line without one switches to
    // ordering by points, because ranks and computed places cannot be mixed. The loop still has to
    // run to its end, as it also fills the list.
    bool ranked = !lines.empty();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        list.push_back({i, QString(), Score(lines[i])});
        ranked = ranked && lines[i].rank.has_value();
    }
    const auto number = [&](const Placed& p) { return lines[p.player].startNumber; };
    // The ranks may be dereferenced without a test here, since the loop above found one on each
    // line. Equal ranks are ordered by start number, which keeps the order the same from one
    // report to the next.
    if (ranked) {
        std::sort(list.begin(), list.end(), [&](const Placed& a, const Placed& b) {
            return std::pair(*lines[a.player].rank, number(a)) <
                   std::pair(*lines[b.player].rank, number(b));
        });
        for (Placed& p : list) {
            p.place = QString::number(*lines[p.player].rank);
        }
        return list;
    }
    // Comparing the scores exactly is sound for points in halves, which a double holds without
    // rounding.
    std::sort(list.begin(), list.end(), [&](const Placed& a, const Placed& b) {
        return a.score != b.score ? a.score > b.score : number(a) < number(b);
    });
    // A tie copies the place of the line before, which carries it through longer ties, and the
    // next lower score continues at its own position: 4, 3.5, 3.5 and 3 points give places 1, 2, 2
    // and 4.
    for (std::size_t k = 0; k < list.size(); ++k) {
        list[k].place = k > 0 && list[k].score == list[k - 1].score ? list[k - 1].place
                                                                    : QString::number(k + 1);
    }
    return list;
}

// The text goes in unescaped, so that cells can hold entities such as the ones from ProgressCell.
// Cells stay on one line and are aligned right unless told otherwise; names are set left, and the
// remark may also wrap.
QString Cell(const QString& text, bool left = false, bool wrap = false) {
    return QStringLiteral("<td%1 align=\"%2\">%3</td>")
        .arg(wrap ? QString() : QStringLiteral(" style=\"white-space: nowrap\""),
             left ? QStringLiteral("left") : QStringLiteral("right"), text);
}

// The headings, repeated on every page the table covers; the name gets the room it needs,
// Qt would break it before a column that may wrap otherwise.
QString Head(const QStringList& headings) {
    // Headings are escaped here, unlike the text given to Cell, so callers pass them as plain
    // text.
    QString html = QStringLiteral("<thead><tr>");
    for (const QString& h : headings) {
        html += QStringLiteral("<th style=\"white-space: nowrap\"%1>%2</th>")
                    .arg(h == QStringLiteral("Name") ? QString() : QString(), h.toHtmlEscaped());
    }
    return html + QStringLiteral("</tr></thead>");
}

// No border-collapse: with it Qt lays a table of 500 rows out four times slower.
const QString kTable =
    QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\">");

// The tournament's data, the files and the rule set the report was made with.
QString ReportHead(const Session& session, const QString& printed) {
    const pavona::Tournament& t = session.tournament();
    const pavona::tournament::TournamentFacts& f = session.assembled().facts;
    const auto date = [](const pavona::Date& d) { return DateText(d.year, d.month, d.day); };
    // Pairs of label and value, printed at the end in the order they were added. The values are
    // HTML by then: what comes from files is escaped as it is added, not when the rows are
    // written.
    QList<std::pair<QString, QString>> rows;
    if (!f.place.empty()) {
        rows.append({QStringLiteral("Ort"), Escaped(f.place)});
    }
    if (f.startDay && t.lastDay && !(*f.startDay == *t.lastDay)) {
        rows.append({QStringLiteral("Termin"),
                     QStringLiteral("%1 bis %2").arg(date(*f.startDay), date(*t.lastDay))});
    } else if (t.lastDay) {
        rows.append({QStringLiteral("Termin"), date(*t.lastDay)});
    }
    if (!session.trf().arbiter.empty()) {
        rows.append({QStringLiteral("Schiedsrichter"), Escaped(session.trf().arbiter)});
    }
    QString rounds = QString::number(session.rounds());
    // The rounds left are read from the first player's forecast, so the test for an empty player
    // list has to come before it.
    if (session.Running() && !t.players.empty()) {
        rounds += QStringLiteral(", noch %1 offen").arg(session.forecast(0).remaining);
    }
    rows.append({QStringLiteral("Runden"), rounds});
    rows.append({QStringLiteral("Spieler"), QString::number(t.players.size())});
    QString games = QStringLiteral("%1 gewertet").arg(f.ratedGames);
    if (f.forfeits > 0) {
        games += QStringLiteral(", %1 kampflos").arg(f.forfeits);
    }
    if (f.underOneMove > 0) {
        games += QStringLiteral(", %1 unter einem Zug").arg(f.underOneMove);
    }
    if (f.byes > 0) {
        games += QStringLiteral(", %1 Runden spielfrei oder ohne Paarung").arg(f.byes);
    }
    rows.append({QStringLiteral("Partien"), games});
    QString rules = Escaped(std::string(pavona::Info(session.rules()).name));
    // When the rules in use equal those that follow from the date, the report says so; otherwise
    // it says they were chosen.
    rules += session.rulesByDate() == session.rules() ? QStringLiteral(", nach dem letzten Tag")
                                                      : QStringLiteral(", gewählt");
    if (session.lift()) {
        rules += QStringLiteral("; Wertungszahlen angehoben");
    }
    rows.append({QStringLiteral("Regelwerk"), rules});
    // Paths are file-name bytes, so they are decoded with Qt's rule for file names; Escaped would
    // read them as UTF-8. They are then escaped like other text.
    const auto file = [](const std::string& path) {
        return QFile::decodeName(path.c_str()).toHtmlEscaped();
    };
    rows.append({QStringLiteral("Turnierdatei"), file(session.trfPath())});
    rows.append({QStringLiteral("Spielerdatei"), session.playersPath().empty()
                                                     ? QStringLiteral("keine")
                                                     : file(session.playersPath())});
    rows.append({QStringLiteral("Wertungsliste"),
                 session.list().empty() ? QStringLiteral("keine") : Escaped(session.list())});
    // The time of printing is put in as the caller wrote it, without escaping.
    rows.append({QStringLiteral("Ausgewertet"), printed});
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"1\">");
    for (const auto& [key, value] : rows) {
        html +=
            QStringLiteral("<tr><td nowrap>%1:&nbsp;&nbsp;</td><td>%2</td></tr>").arg(key, value);
    }
    html += QStringLiteral("</table>");
    html += QStringLiteral("<p><b>Vorauswertung mit Pavona %1, keine amtliche Auswertung</b></p>")
                .arg(QStringLiteral(PAVONA_VERSION));
    return html;
}

// Round by round: the opponent's start number, the colour and the result.
QString ProgressCell(const pavona::tournament::TrfRound& r) {
    // The letters are the German ones, so black is "s" and not "b". Another colour code gives an
    // empty text, not a dash.
    const QString colour = r.colour == 'w'   ? QStringLiteral("w")
                           : r.colour == 'b' ? QStringLiteral("s")
                                             : QString();
    QString result;
    // Brackets set games under one move apart from rated ones. Byes and unpaired rounds return at
    // once, because they have neither an opponent nor a colour to show.
    switch (r.result) {
        case '1':
        case '0':
            result = QChar(r.result);
            break;
        case '=':
            result = QStringLiteral("½");
            break;
        case '+':
            result = QStringLiteral("+");
            break;
        case '-':
            result = QStringLiteral("−");
            break;
        case 'W':
            result = QStringLiteral("(1)");
            break;
        case 'D':
            result = QStringLiteral("(½)");
            break;
        case 'L':
            result = QStringLiteral("(0)");
            break;
        case 'H':
            return QStringLiteral("frei ½");
        case 'F':
            return QStringLiteral("frei 1");
        case 'Z':
            return QStringLiteral("frei 0");
        default:
            return QString(kNone);  // not paired
    }
    // A draw with White against number 12 gives "12 w ½", joined by non-breaking spaces so that
    // the cell keeps together. With opponent 0 only the result is returned, which CrossTable makes
    // use of.
    return r.opponent == 0
               ? result
               : QStringLiteral("%1&nbsp;%2&nbsp;%3").arg(r.opponent).arg(colour, result);
}

// A round robin's crosstable in the order of the rank list; a cell is the row's result
// against the column's player.
QString CrossTable(const Session& session, const std::vector<Placed>& ranks) {
    const std::vector<pavona::tournament::TrfPlayer>& lines = session.trf().players;
    QStringList headings = {QStringLiteral("Platz"), QStringLiteral("Nr"), QStringLiteral("Name")};
    // The columns are numbered by position in the ranking, not by place, so players who share a
    // place still have columns of their own. Row and column k are the same player, which puts the
    // crosses on the diagonal.
    for (std::size_t k = 0; k < ranks.size(); ++k) {
        headings << QString::number(k + 1);
    }
    headings << QStringLiteral("Punkte");
    QString html = QStringLiteral("<h3>Kreuztabelle</h3>") + kTable + Head(headings);
    for (std::size_t row = 0; row < ranks.size(); ++row) {
        const pavona::tournament::TrfPlayer& line = lines[ranks[row].player];
        html += QStringLiteral("<tr>") + Cell(ranks[row].place) +
                Cell(QString::number(line.startNumber)) + Cell(Escaped(line.name), true);
        for (std::size_t col = 0; col < ranks.size(); ++col) {
            if (col == row) {
                html += Cell(QStringLiteral("×"));
                continue;
            }
            const int opponent = lines[ranks[col].player].startNumber;
            QStringList results;  // more than one where they met twice
            for (const pavona::tournament::TrfRound& r : line.rounds) {
                if (r.opponent == opponent) {
                    // Clearing the opponent in a copy makes ProgressCell return the result alone,
                    // as the column already names the opponent. The session's own round is not
                    // changed.
                    pavona::tournament::TrfRound alone = r;
                    alone.opponent = 0;
                    results << ProgressCell(alone);
                }
            }
            // Two players who met twice show both results in round order, such as "1 ½"; two who
            // have not met leave the cell empty.
            html += Cell(results.join(QChar(' ')));
        }
        html += Cell(Points(ranks[row].score)) + QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

// The table tag is adapted in a copy of kTable, because replace changes the string in place. The
// replacements look for the exact text of kTable: if its padding is changed there, the one for the
// padding no longer matches and does nothing, without an error.
QString ProgressTable(const Session& session, const std::vector<Placed>& ranks) {
    const std::vector<pavona::tournament::TrfPlayer>& lines = session.trf().players;
    QStringList headings = {QStringLiteral("Platz"), QStringLiteral("Nr"), QStringLiteral("Name")};
    for (int r = 1; r <= session.rounds(); ++r) {
        headings << QStringLiteral("Rd. %1").arg(r);
    }
    headings << QStringLiteral("Punkte");
    // Eleven rounds and more fit the page's width a little smaller.
    QString html =
        QStringLiteral("<h3>Fortschrittstabelle</h3>") +
        QString(kTable)
            .replace(QStringLiteral("cellpadding=\"2\""), QStringLiteral("cellpadding=\"1\""))
            .replace(QStringLiteral("<table "),
                     session.rounds() > 9 ? QStringLiteral("<table style=\"font-size: 6pt\" ")
                                          : QStringLiteral("<table ")) +
        Head(headings);
    for (const Placed& p : ranks) {
        const pavona::tournament::TrfPlayer& line = lines[p.player];
        html += QStringLiteral("<tr>") + Cell(p.place) + Cell(QString::number(line.startNumber)) +
                Cell(Escaped(line.name), true);
        // The column goes by the round's position in the line, not by the number stored in it. A
        // line that ends early, as when the file stops before the last round, is filled up with
        // dashes so that the points stay in their column.
        for (int r = 0; r < session.rounds(); ++r) {
            html += Cell(static_cast<std::size_t>(r) < line.rounds.size()
                             ? ProgressCell(line.rounds[static_cast<std::size_t>(r)])
                             : QString(kNone));
        }
        html += Cell(Points(p.score)) + QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

// While rounds remain, for the rated players in the rank list's order: the forecast where the
// rule set's coefficient depends on the number of games, and the points needed; a table of its
// own, so that the rank list keeps the page's width.
QString ForecastTable(const Session& session, const PlayerTableModel& model,
                      const std::vector<Placed>& ranks) {
    using C = PlayerTableModel;
    const pavona::RuleSetInfo& info = pavona::Info(session.rules());
    // Decides both the heading and the cell of the forecast column, and below also which legend is
    // printed. The target does the same for the last column, so a change to one side needs the
    // same change on the other.
    const bool forecast = info.coefficientByGames;
    QStringList headings = {QStringLiteral("Platz"), QStringLiteral("Nr"), QStringLiteral("Name"),
                            QStringLiteral("Alt"), QStringLiteral("Neu")};
    if (forecast) {
        headings << QStringLiteral("Prognose");
    }
    headings << model.Header(C::ToHold);
    if (session.target()) {
        headings << model.Header(C::ToReach);
    }
    QString html = QStringLiteral("<h3>Prognose für die restlichen Runden</h3>") +
                   QString(kTable).remove(QStringLiteral(" width=\"100%\"")) + Head(headings);
    for (const Placed& placed : ranks) {
        // The model is asked by the player's index, not by his position in the ranking, so its
        // rows have to stand in tournament order.
        const auto row = static_cast<int>(placed.player);
        // The skipped players keep their places in the rank list, so the places in this table can
        // have gaps.
        if (!session.forecast(placed.player).forecast) {
            continue;  // a new player: no forecast
        }
        html += QStringLiteral("<tr>") + Cell(placed.place) + Cell(model.Text(row, C::Number)) +
                Cell(Escaped(session.tournament().players[placed.player].name), true) +
                Cell(model.Text(row, C::OldRating)) + Cell(model.Text(row, C::NewRating));
        // Keeps what stands before the first space of the model's text: "1650 abc" would give
        // "1650".
        if (forecast) {
            // The forecast's kind is said once below the table.
            html += Cell(model.Text(row, C::Forecast).section(QChar(' '), 0, 0));
        }
        html += Cell(model.Text(row, C::ToHold));
        if (session.target()) {
            html += Cell(model.Text(row, C::ToReach));
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    // The legend speaks for the whole table but takes the rounds left, and below whether pairings
    // are known, from the first player in the ranking. The list therefore must not be empty when
    // there is a forecast column; ReportHtml calls this only for a tournament with players.
    const int left = session.forecast(ranks.empty() ? 0 : ranks.front().player).remaining;
    QStringList legend;
    if (forecast) {
        legend << QStringLiteral(
                      "Prognose: die neue Wertungszahl, wenn %1, wie die Wertungszahlen es "
                      "erwarten lassen; %2")
                      .arg(left == 1
                               ? QStringLiteral("die restliche Runde so ausgeht")
                               : QStringLiteral("die %1 restlichen Runden so ausgehen").arg(left),
                           session.forecast(ranks.front().player).paired
                               ? QStringLiteral("gegen die noch nicht getroffenen Gegner")
                               : QStringLiteral("die Gegner mit dem Schnitt der bisherigen"));
    } else {
        // In place of the missing column the legend says why it is missing: a coefficient that
        // does not depend on the number of games would make the forecast equal to the new rating.
        legend << QStringLiteral(
                      "Ohne Prognose: unter %1 hängt %2 nicht von der Zahl der Partien ab, die "
                      "Prognose gliche stets „Neu“")
                      .arg(Escaped(std::string(info.name)),
                           Escaped(std::string(info.coefficientSymbol)));
    }
    // Used in the explanations of both columns of needed points. One round left gives the
    // singular; with two it reads "in den 2 restlichen Runden".
    const QString rounds = left == 1 ? QStringLiteral("in der restlichen Runde")
                                     : QStringLiteral("in den %1 restlichen Runden").arg(left);
    legend << QStringLiteral("%1: die Punkte, die %2 nötig sind, um die Wertungszahl zu halten")
                  .arg(model.Header(C::ToHold), rounds);
    if (session.target()) {
        legend << QStringLiteral("%1: die Punkte, die %2 zu %3 nötig sind")
                      .arg(model.Header(C::ToReach), rounds)
                      .arg(*session.target());
    }
    return html + QStringLiteral("<p>%1</p>").arg(legend.join(QStringLiteral("<br>")));
}

}  // namespace

// Writes the report from top to bottom: head, notices, ranking with legend, forecast, then the
// cross or progress table and, if wanted, a page for each player. The ranking has to be written
// before its legend, since filling the rows is what records which marks and stages need
// explaining.
QString ReportHtml(const Session& session, const PlayerTableModel& model, bool pagePerPlayer,
                   const QString& printed) {
    using C = PlayerTableModel;
    const pavona::Tournament& t = session.tournament();
    const pavona::TournamentResult& result = session.result();
    const pavona::RuleSetInfo& info = pavona::Info(session.rules());
    QString html = QStringLiteral("<html><body>");
    html += QStringLiteral("<h2>%1</h2>").arg(Escaped(t.name));
    html += ReportHead(session, printed);
    for (const std::string& notice : session.Notices()) {
        html += QStringLiteral("<p><i>%1</i></p>").arg(Escaped(notice));
    }

    // A classic rule set gets no forecast table even while rounds remain. The test for players
    // also protects ForecastTable, which reads the first one of the ranking.
    const bool running = session.Running() && !info.classic && !t.players.empty();
    // These headings and the cells added in the loop below must agree in number and order; nothing
    // checks that, and a mismatch would shift values under the wrong heading.
    QStringList headings = {
        QStringLiteral("Platz"),    QStringLiteral("Nr"),      QStringLiteral("Name"),
        QStringLiteral("Punkte"),   QStringLiteral("Alt"),     QStringLiteral("Index"),
        QStringLiteral("Alter"),    QStringLiteral("Partien"), QStringLiteral("W"),
        QStringLiteral("Erwartet"), QStringLiteral("Schnitt"), model.Header(C::Coefficient),
        QStringLiteral("Leistung"), QStringLiteral("Neu"),     QStringLiteral("Diff")};
    headings << QStringLiteral("Bemerkung");
    // The heading is removed by its text, and the row leaves out its cell on the same condition.
    if (!info.indexMatters) {
        headings.removeOne(QStringLiteral("Index"));  // FIDE's Elo has none
    }
    html += QStringLiteral("<h3>Rangliste</h3>") + kTable + Head(headings);
    const std::vector<Placed> ranks = RankList(session);
    Marks marks;
    bool staged = false;
    for (const Placed& placed : ranks) {
        const std::size_t i = placed.player;
        const int row = static_cast<int>(i);
        // The index comes from the TRF lines and is used unchecked in the sources, the results and
        // the tournament, so those lists must run parallel to the lines.
        const pavona::tournament::PlayerSources& sources = session.assembled().sources[i];
        const pavona::TournamentPlayerResult& tr = result.players[i];
        const pavona::PlayerResult& r = tr.result;
        QString old, index, age, coefficient;
        // For a player without an old rating the three texts stay empty and become dashes below,
        // without a mark, even where his birth year or index is known.
        if (tr.oldRating) {
            // Under a rule set with FIDE ratings the origin is that of the FIDE rating, and no
            // field is passed, so an edited DWZ cannot put its mark on a number it did not supply.
            old = Marked(session, i, info.fideRatings ? std::nullopt : std::optional(Field::Dwz),
                         info.fideRatings ? sources.fideRating : sources.dwz,
                         QString::number(*tr.oldRating), marks);
            if (info.indexMatters) {
                index = Marked(session, i, Field::Index, sources.index,
                               QString::number(t.players[i].index), marks);
            }
            // A missing age is written out as "über 18" rather than left empty, so that it can
            // still carry the mark of a default.
            age = Marked(session, i, Field::BirthYear, sources.birthYear,
                         tr.age ? QString::number(*tr.age) : QStringLiteral("über 18"), marks);
        }
        coefficient = model.Text(row, C::Coefficient);
        // Only a coefficient set by hand has an origin worth marking; a computed one is printed as
        // the model gives it.
        if (r.coefficient && r.coefficient->byHand) {
            coefficient = Marked(session, i, Field::FideK, sources.fideK, coefficient, marks);
        }
        staged = staged || tr.stage > 0;
        // An average without rated games would mean nothing, so it becomes a dash. The remark is
        // the one cell allowed to wrap, which leaves the width to the numbers, and it is escaped
        // as free text.
        html += QStringLiteral("<tr>") + Cell(placed.place) +
                Cell(QString::number(t.players[i].startNumber)) +
                Cell(Escaped(t.players[i].name), true) + Cell(Points(placed.score)) +
                Cell(old.isEmpty() ? QString(kNone) : old) +
                (info.indexMatters ? Cell(index.isEmpty() ? QString(kNone) : index) : QString()) +
                Cell(age.isEmpty() ? QString(kNone) : age) + Cell(model.Text(row, C::Games)) +
                Cell(model.Text(row, C::Points)) + Cell(model.Text(row, C::Expected)) +
                Cell(r.games > 0 ? Number(r.average, 0) : QString(kNone)) + Cell(coefficient) +
                Cell(model.Text(row, C::Performance)) + Cell(model.Text(row, C::NewRating)) +
                Cell(model.Text(row, C::Change));
        html +=
            Cell(model.Text(row, C::Remark).toHtmlEscaped(), true, true) + QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");

    QStringList legend;
    legend << QStringLiteral(
        "Punkte: im ganzen Turnier; W: aus den gewerteten Partien; Schnitt: "
        "der Gegner in den gewerteten Partien");
    // Each of these lines appears only if its mark was set while the rows were written, so a
    // report whose values all come from the files shows none of them.
    if (marks.defaults) {
        legend << QStringLiteral(
                      "%1 nicht in den Dateien; es gilt die Vorgabe der Auswertung (Index 1, ohne "
                      "Geburtsjahr als Erwachsener)")
                      .arg(QChar(kDefaultMark));
    }
    if (marks.list) {
        // The mark goes in before the list's name, so that a percent sign in the name cannot be
        // taken for a marker.
        legend << QStringLiteral("%1 nicht in den Dateien; aus der %2")
                      .arg(QChar(kListMark))
                      .arg(session.list().empty() ? QStringLiteral("Wertungsliste")
                                                  : Escaped(session.list()));
    }
    if (marks.edited) {
        legend << QStringLiteral("%1 geändert: im Fenster eingetragen, in keiner Datei")
                      .arg(QChar(kEditedMark));
    }
    if (staged) {
        legend << StageExplanation();
    }
    html += QStringLiteral("<p>%1</p>").arg(legend.join(QStringLiteral("<br>")));
    if (running) {
        html += ForecastTable(session, model, ranks);
    }

    // The wide table starts a new page. A round robin fits a crosstable, since its players meet
    // one another; other tournaments are shown round by round.
    html +=
        QStringLiteral("<div style=\"page-break-before: always\">%1</div>")
            .arg(session.RoundRobin() ? CrossTable(session, ranks) : ProgressTable(session, ranks));
    // Both tables use the same signs for forfeits and short games, but colours, byes and unpaired
    // rounds show up only in the progress table, so those parts of the text are filled in just for
    // it.
    html +=
        QStringLiteral("<p>%1+ und − kampflos; (1) (½) (0) unter einem Zug, nicht gewertet%2</p>")
            .arg(session.RoundRobin() ? QString() : QStringLiteral("w Weiß, s Schwarz; "),
                 session.RoundRobin()
                     ? QString()
                     : QStringLiteral("; frei: spielfrei oder Freilos; – nicht gepaart"));
    if (pagePerPlayer) {
        // The player pages follow the order of the tournament, not the ranking, and each starts on
        // a new page.
        for (std::size_t i = 0; i < t.players.size(); ++i) {
            html += QStringLiteral("<div style=\"page-break-before: always\">%1</div>")
                        .arg(PlayerHtml(session, i));
        }
    }
    return html + QStringLiteral("</body></html>");
}

}  // namespace turnier
