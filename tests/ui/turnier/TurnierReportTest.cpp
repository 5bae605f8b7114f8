// The printed report, read back from the PDF page by page: the head, the rank list, the
// crosstable or progress table, the marks and their legend, and on every page the headings,
// the tournament's name, the print date and "Seite n von m".

#include <QComboBox>
#include <QRegularExpression>
#include <QSpinBox>
#include <algorithm>

#include "engine/RuleSet.h"
#include "tests/ui/turnier/GeneratedOpen.h"
#include "tests/ui/turnier/TurnierFixture.h"

namespace {

using C = turnier::PlayerTableModel;

// The start numbers of a page's table rows, in their order: the lines that begin with a
// place and a start number.
QList<int> Numbers(const QString& page) {
    static const QRegularExpression row(QStringLiteral("^\\s*(\\d+)\\s+(\\d+) \\S"),
                                        QRegularExpression::MultilineOption);
    QList<int> numbers;
    for (auto it = row.globalMatch(page); it.hasNext();) {
        numbers << it.next().captured(2).toInt();
    }
    return numbers;
}

// 500 players: the rank list and the progress table run over many pages, and every page has
// its headings, the tournament's name, the print date and its number of all.
TEST_F(TurnierTest, ReportRepeatsHeadingsOnEveryPage) {
    turnier_test::WriteGeneratedOpen(Path("open.trf"), Path("open.csv"),
                                     {.someWithoutIndex = true});
    Start({Path("open.trf"), QStringLiteral("--players"), Path("open.csv")});
    const QStringList pages = ReportPages();
    const auto count = static_cast<int>(pages.size());
    ASSERT_GE(count, 10);
    QList<int> ranked, progress;
    for (int k = 0; k < count; ++k) {
        SCOPED_TRACE(k + 1);
        const QString& page = pages[k];
        EXPECT_TRUE(page.trimmed().startsWith(QStringLiteral("Generiertes Open")));
        EXPECT_TRUE(page.contains(QStringLiteral("gedruckt am 05.10.2026, 18:00 Uhr")));
        EXPECT_TRUE(page.contains(QStringLiteral("Seite %1 von %2").arg(k + 1).arg(count)));
        EXPECT_TRUE(page.contains(QStringLiteral("Vorauswertung mit Pavona")));
        const QRegularExpression rankHeadings(
            QStringLiteral("Platz +Nr +Name +Punkte +Alt +Index +Alter +Partien +W +Erwartet "
                           "+Schnitt +K +Leistung +Neu +Diff +Bemerkung"));
        const QRegularExpression progressHeadings(
            QStringLiteral("Platz +Nr +Name +Rd\\. 1 +Rd\\. 2 .*Rd\\. 11 +Punkte"));
        const bool rank = rankHeadings.match(page).hasMatch();
        EXPECT_TRUE(rank || progressHeadings.match(page).hasMatch()) << page.toStdString();
        (rank ? ranked : progress) << Numbers(page);
    }
    // The file's ranks are the start numbers here, whatever the points.
    QList<int> all(500);
    std::iota(all.begin(), all.end(), 1);
    EXPECT_EQ(ranked, all);
    EXPECT_EQ(progress, all);
    EXPECT_TRUE(errors.empty()) << errors.join('\n').toStdString();
}

// The example: the head with the arbiter, the rule set, the files and the preview's line; the
// rank list in the order of the file's ranks, with the opponents' average; the progress table
// round by round; the first ratings' stages explained; player pages name the tournament.
TEST_F(TurnierTest, ReportOfTheExample) {
    Start({Trf(), QStringLiteral("--players"), Players()});
    const QStringList pages = ReportPages();
    ASSERT_EQ(pages.size(), 2);
    const QString& head = pages[0];
    for (const QString& line :
         {QStringLiteral("Schiedsrichter: +Schiedsrichter, Sabine"),
          QStringLiteral("Termin: +26\\.06\\.2026 bis 28\\.06\\.2026"),
          QStringLiteral("Regelwerk: +DWZ ab 8\\.6\\.2026, nach dem letzten Tag"),
          QStringLiteral("Spielerdatei: +\\S*stadtmeisterschaft-2026-spieler\\.csv"),
          QStringLiteral("Wertungsliste: +keine"),
          QStringLiteral("Ausgewertet: +05\\.10\\.2026, 18:00 Uhr"),
          QStringLiteral("Vorauswertung mit Pavona " PAVONA_VERSION ", keine amtliche Auswertung"),
          QStringLiteral("Erstbewertung, Stufe 1: aus den Partien gegen bewertete Spieler")}) {
        EXPECT_TRUE(QRegularExpression(line).match(head).hasMatch()) << line.toStdString();
    }
    // Ranks 1 … 17 of the file's player lines (column 86), not the start numbers' order; the
    // forfeit win counts in the points, not in W.
    EXPECT_EQ(Numbers(head),
              (QList<int>{1, 2, 3, 4, 7, 11, 17, 6, 8, 9, 15, 13, 5, 10, 14, 16, 12}));
    EXPECT_TRUE(QRegularExpression(
                    QStringLiteral(
                        "1 +1 Lindner, Jonas +6,5 +2268 +41 +32 +7 +6,5 +6,156 +1893 +25,0 +2361 "
                        "+2277 +\\+9"))
                    .match(head)
                    .hasMatch());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("2 +2 Özdemir, Selin +5,0 +2122 .* 6 +4,0 "))
                    .match(head)
                    .hasMatch());
    const QString& progress = pages[1];
    EXPECT_TRUE(progress.contains(QStringLiteral("Fortschrittstabelle")));
    EXPECT_EQ(Numbers(progress), Numbers(head));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Lindner, Jonas +2 ?w ?1 +4 ?s ?½ +7 ?s ?1"))
                    .match(progress)
                    .hasMatch())
        << progress.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Schulz, Dieter +10 ?w ?1 .* 2 ?s ?−"))
                    .match(progress)
                    .hasMatch());

    // Under FIDE-Elo the index counts for nothing and has no column.
    QComboBox* rules = window->rulesBox();
    const int fide = rules->findData(static_cast<int>(*pavona::RuleSetByKey("fide")));
    rules->setCurrentIndex(fide);
    emit rules->activated(fide);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Punkte +Alt +Alter +Partien"))
                    .match(ReportPages().first())
                    .hasMatch());
    rules->setCurrentIndex(rules->findData(static_cast<int>(*pavona::RuleSetByKey("wo-2026"))));
    emit rules->activated(rules->currentIndex());

    const QStringList withPlayers = ReportPages(true);
    ASSERT_EQ(withPlayers.size(), 2 + 17);
    EXPECT_TRUE(withPlayers[2].trimmed().startsWith(
        QStringLiteral("Offene Stadtmeisterschaft Musterstadt 2026")))
        << withPlayers[2].toStdString();
    EXPECT_TRUE(withPlayers[2].contains(QStringLiteral("1. Lindner, Jonas")));
    EXPECT_TRUE(withPlayers[18].contains(QStringLiteral("Seite 19 von 19")));
}

// A round robin has a crosstable in the order of the points (the file has no ranks), players
// of equal points sharing the place; a cell is the row's result against the column.
TEST_F(TurnierTest, ReportCrosstableOfARoundRobin) {
    Start({QStringLiteral(PAVONA_TEST_DATA "/round-robin.trf"), QStringLiteral("--players"),
           QStringLiteral(PAVONA_TEST_DATA "/round-robin.csv")});
    const QStringList pages = ReportPages();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(Numbers(pages[0]), (QList<int>{4, 6, 1, 2, 3, 5}));
    const QString& cross = pages[1];
    EXPECT_TRUE(cross.contains(QStringLiteral("Kreuztabelle")));
    for (const char* row : {
             "1 +4 Bäcker, Søren +× +0 +1 +1 +1 +1 +4,0",
             "2 +6 Çelik, Zoë +1 +× +0 +1 +½ +1 +3,5",
             "3 +1 Müller, Jürgen +0 +1 +× +½ +½ +1 +3,0",
             "4 +2 Weiß, Günther +0 +0 +½ +× +½ +½ +1,5",
             "4 +3 Schröder, Käthe +0 +½ +½ +½ +× +0 +1,5",
             "4 +5 Lindqvist, Åsa +0 +0 +0 +½ +1 +× +1,5",
         }) {
        EXPECT_TRUE(QRegularExpression(QString::fromUtf8(row)).match(cross).hasMatch())
            << row << "\n"
            << cross.toStdString();
    }
}

}  // namespace

namespace {

// While rounds remain: the points to hold the rating, and the forecast where the rule set's
// coefficient depends on the number of games; the legend says which and why.
TEST_F(TurnierTest, ReportWhileRoundsRemain) {
    QByteArray text;
    for (QByteArray line : Read(Trf()).split('\n')) {
        if (line.startsWith("001")) {
            line = line.left(line.size() - 10);
        }
        text += line + '\n';
    }
    Write(Path("laufend.trf"), text);
    Start({Path("laufend.trf"), QStringLiteral("--players"), Players()});
    QString page = ReportPages().first();
    // The rank list keeps its columns; the forecast has a table of its own.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("Leistung +Neu +Diff +Bemerkung")).match(page).hasMatch())
        << page.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Platz +Nr +Name +Alt +Neu +Zum Halten\n"))
                    .match(page)
                    .hasMatch())
        << page.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("1 +1 Lindner, Jonas +2268 +2276 +1,0 aus 1\n"))
                    .match(page)
                    .hasMatch());
    EXPECT_TRUE(page.contains(QStringLiteral(
        "Ohne Prognose: unter DWZ ab 8.6.2026 hängt K nicht von der Zahl der Partien ab")));
    EXPECT_TRUE(page.contains(QStringLiteral(
        "Zum Halten: die Punkte, die in der restlichen Runde nötig sind, um die Wertungszahl zu "
        "halten")));

    QComboBox* rules = window->rulesBox();
    const int bis2026 = rules->findData(static_cast<int>(*pavona::RuleSetByKey("wo-bis-2026")));
    rules->setCurrentIndex(bis2026);
    emit rules->activated(bis2026);
    window->targetBox()->setValue(2300);
    const QString all = ReportPages().join(' ');
    EXPECT_TRUE(QRegularExpression(
                    QStringLiteral("Platz +Nr +Name +Alt +Neu +Prognose +Zum Halten +Für 2300"))
                    .match(all)
                    .hasMatch())
        << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral(
        "Prognose: die neue Wertungszahl, wenn die restliche Runde so ausgeht, wie die "
        "Wertungszahlen es erwarten lassen;")));
    EXPECT_TRUE(all.contains(
        QStringLiteral("Für 2300: die Punkte, die in der restlichen Runde zu 2300 nötig sind")));
}

}  // namespace
