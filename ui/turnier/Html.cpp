#include "ui/turnier/Html.h"

#include <QStringList>
#include <cmath>

#include "engine/PlayerDetail.h"
#include "ui/toolkit/Text.h"
#include "ui/turnier/Format.h"
#include "ui/turnier/PlayerTableModel.h"

namespace turnier {

namespace {

QString Escaped(const std::string& text) {
    return ui::FromStd(text).toHtmlEscaped();
}

QString Colour(char colour) {
    return colour == 'w'   ? QStringLiteral("Weiß")
           : colour == 'b' ? QStringLiteral("Schwarz")
                           : QString(kNone);
}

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
        case 'U':
        case 'Z':
            return QStringLiteral("0 frei");
        default:
            return QStringLiteral("nicht gepaart");
    }
}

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
    if (c.byHand) {
        return value + QStringLiteral(" (aus der Spielerdatei)");
    }
    QStringList parts;
    for (const pavona::CoefficientPart& part : info.coefficientParts(c)) {
        if (part.value) {
            const double v = *part.value;
            parts << QStringLiteral("%1 %2").arg(ui::FromStd(part.label),
                                                 Number(v, v == std::round(v) ? 0 : 3));
        }
    }
    return parts.isEmpty() ? value
                           : value + QStringLiteral(": ") + parts.join(QStringLiteral(", "));
}

}  // namespace

QString TournamentFacts(const Session& session) {
    const pavona::Tournament& t = session.tournament();
    const pavona::tournament::TournamentFacts& f = session.assembled().facts;
    const auto date = [](const pavona::Date& d) { return DateText(d.year, d.month, d.day); };
    QStringList facts;
    if (!f.place.empty()) {
        facts << Escaped(f.place);
    }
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

QString PlayerHtml(const Session& session, std::size_t i) {
    const pavona::Tournament& t = session.tournament();
    const pavona::TournamentResult& result = session.result();
    const pavona::TournamentPlayer& p = t.players.at(i);
    const pavona::TournamentPlayerResult& tr = result.players.at(i);
    const pavona::PlayerResult& r = tr.result;
    const pavona::PlayerDetail detail = pavona::DetailOf(t, result, i);

    QString html = QStringLiteral("<h3>%1. %2</h3>").arg(p.startNumber).arg(Escaped(p.name));
    QStringList facts;
    facts << QStringLiteral("Alt %1").arg(Whole(tr.oldRating));
    if (p.dwz) {
        facts << QStringLiteral("Index %1").arg(p.index);
    }
    facts << (p.birthYear && tr.age
                  ? QStringLiteral("Alter %1").arg(*tr.age)
                  : QStringLiteral("ohne Geburtsjahr (als Erwachsener gewertet)"));
    facts << QStringLiteral("%1 aus %2 Partien").arg(Points(r.points)).arg(r.games);
    html += QStringLiteral("<p>%1</p>").arg(facts.join(QStringLiteral(" · ")));
    if (const std::string club = session.ClubOf(i); !club.empty()) {
        html += QStringLiteral("<p>Verein laut DWZ-Liste: %1</p>").arg(Escaped(club));
    }

    QStringList values;
    if (tr.oldRating) {
        values << QStringLiteral("Erwartet %1")
                      .arg(r.expected ? Number(*r.expected, 3) : QString(kNone))
               << QStringLiteral("Schnitt der Gegner %1").arg(Number(r.average, 0));
        if (r.coefficient && r.coefficient->value > 0) {
            values << CoefficientParts(result.rules, *r.coefficient);
        }
        values << QStringLiteral("Leistung %1").arg(Whole(r.performance))
               << QStringLiteral("neu %1").arg(Whole(r.newRating));
        if (r.change) {
            values << QStringLiteral("Differenz %1")
                          .arg(Signed(*r.change, *r.change == static_cast<int>(*r.change) ? 0 : 1));
        }
        if (tr.special) {
            values << QStringLiteral("Sonderwertung: seine Gegner zählen ihn mit der Leistung");
        }
    } else if (r.newRating) {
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
        if (!tr.leftover.empty()) {
            QStringList kept;
            for (const pavona::LeftoverGame& g : tr.leftover) {
                kept << QStringLiteral("%1:%2").arg(g.opponentRating).arg(Points(g.points));
            }
            values << QStringLiteral("Restpartien für später: %1").arg(kept.join(QChar(' ')));
        }
    }
    html += QStringLiteral("<p>%1</p>").arg(values.join(QStringLiteral("<br>")));

    html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">");
    html += Row({QStringLiteral("Rd."), QStringLiteral("Gegner"), QStringLiteral("gezählt"),
                 QStringLiteral("Farbe"), QStringLiteral("Erg."), QStringLiteral("Erwartet"),
                 QStringLiteral("Anteil")},
                true);
    const pavona::tournament::TrfPlayer& line = session.trf().players.at(i);
    std::size_t game = 0;
    for (const pavona::tournament::TrfRound& round : line.rounds) {
        QString opponent = QString(kNone);
        QString counted, expected, share;
        if (round.opponent != 0) {
            for (const pavona::TournamentPlayer& o : t.players) {
                if (o.startNumber == round.opponent) {
                    opponent = QStringLiteral("%1 %2").arg(o.startNumber).arg(Escaped(o.name));
                }
            }
        }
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

QString ReportHtml(const Session& session, const PlayerTableModel& model, bool pagePerPlayer) {
    using C = PlayerTableModel;
    const pavona::Tournament& t = session.tournament();
    QString html = QStringLiteral("<html><body>");
    html += QStringLiteral("<h2>%1</h2>").arg(Escaped(t.name));
    html += QStringLiteral("<p>%1</p>").arg(TournamentFacts(session));
    for (const std::string& notice : session.Notices()) {
        html += QStringLiteral("<p><i>%1</i></p>").arg(Escaped(notice));
    }
    QList<int> columns = {C::Number,    C::Name,   C::OldRating, C::Index,       C::Age,
                          C::Games,     C::Points, C::Expected,  C::Coefficient, C::Performance,
                          C::NewRating, C::Change, C::Remark};
    if (session.Running()) {
        // The forecast takes the place of the inputs on the page's width.
        columns.insert(columns.size() - 1, C::Forecast);
        columns.removeOne(C::Index);
        columns.removeOne(C::Age);
    }
    html +=
        QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\">");
    // The name gets the room it needs; Qt would break it before the remark otherwise.
    html += QStringLiteral("<tr>");
    for (const int c : columns) {
        html += QStringLiteral("<th nowrap%1>%2</th>")
                    .arg(c == C::Name ? QStringLiteral(" width=\"16%\"") : QString(),
                         model.Header(c).toHtmlEscaped());
    }
    html += QStringLiteral("</tr>");
    for (int row = 0; row < model.rowCount(); ++row) {
        QString line = QStringLiteral("<tr>");
        for (const int c : columns) {
            const bool left = c == C::Name || c == C::Remark;
            // The forecast's kind is said once below the table.
            const QString text = c == C::Forecast ? model.Text(row, c).section(QChar(' '), 0, 0)
                                                  : model.Text(row, c);
            // The remark wraps where the page is narrow, the rest stays whole.
            line += QStringLiteral("<td%1 align=\"%2\">%3</td>")
                        .arg(c == C::Remark ? QString() : QStringLiteral(" nowrap"),
                             left ? QStringLiteral("left") : QStringLiteral("right"),
                             text.toHtmlEscaped());
        }
        html += line + QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    if (session.Running() && !t.players.empty()) {
        const int left = session.forecast(0).remaining;
        const QString rounds =
            left == 1 ? QStringLiteral("die restliche Runde so ausgeht")
                      : QStringLiteral("die %1 restlichen Runden so ausgehen").arg(left);
        html += QStringLiteral(
                    "<p>Prognose: die neue Wertungszahl, wenn %1, wie die "
                    "Wertungszahlen es erwarten lassen; %2.</p>")
                    .arg(rounds, session.forecast(0).paired
                                     ? QStringLiteral("gegen die noch nicht getroffenen Gegner")
                                     : QStringLiteral("die Gegner mit dem Schnitt der bisherigen"));
    }
    if (pagePerPlayer) {
        for (std::size_t i = 0; i < t.players.size(); ++i) {
            html += QStringLiteral("<div style=\"page-break-before: always\">%1</div>")
                        .arg(PlayerHtml(session, i));
        }
    }
    return html + QStringLiteral("</body></html>");
}

}  // namespace turnier
