// The tournament window on the real program: opening, the table against the command line,
// edits, errors, drag and drop, the outputs.

#include <sys/resource.h>

#include <algorithm>
#include <csignal>

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QTableView>
#include <QUrl>

#include "engine/Errors.h"
#include "tests/ui/turnier/GeneratedOpen.h"
#include "tests/ui/turnier/TurnierFixture.h"
#include "ui/turnier/PlayerDetailView.h"

namespace {

using C = turnier::PlayerTableModel;

// The evaluation of a JSON output without the values' sources: a value typed in the window
// and saved comes from the players file for the command line.
QJsonDocument WithoutSources(const QByteArray& json) {
    QJsonObject root = QJsonDocument::fromJson(json).object();
    QJsonArray players = root.value(QStringLiteral("players")).toArray();
    for (auto&& value : players) {
        QJsonObject player = value.toObject();
        player.remove(QStringLiteral("sources"));
        value = player;
    }
    root.insert(QStringLiteral("players"), players);
    return QJsonDocument(root);
}

QJsonArray PlayersOf(const QByteArray& json) {
    return QJsonDocument::fromJson(json).object().value(QStringLiteral("players")).toArray();
}

void TypeIntoFocus(const QString& text) {
    for (const QChar ch : text) {
        QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
    }
}

// The table shows what pavona-auswertung computes, row by row; its JSON and CSV are the
// command line's to the byte.
TEST_F(TurnierTest, TableAndOutputsAgreeWithTheCommandLine) {
    Start({Trf(), QStringLiteral("--players"), Players()});
    ASSERT_TRUE(errors.empty()) << errors.join('\n').toStdString();
    ASSERT_EQ(Model().rowCount(), 17);
    const QJsonArray players = PlayersOf(
        Run({Trf(), QStringLiteral("--players"), Players(), QStringLiteral("--format=json")}));
    ASSERT_EQ(players.size(), 17);
    for (int row = 0; row < 17; ++row) {
        const QJsonObject p = players[row].toObject();
        SCOPED_TRACE(p.value(QStringLiteral("name")).toString().toStdString());
        EXPECT_EQ(Cell(row, C::Name), p.value(QStringLiteral("name")).toString());
        const auto whole = [](const QJsonValue& v) {
            return v.isNull() ? QStringLiteral("–") : QString::number(v.toInt());
        };
        EXPECT_EQ(Cell(row, C::OldRating), whole(p.value(QStringLiteral("oldRating"))));
        EXPECT_EQ(Cell(row, C::NewRating), whole(p.value(QStringLiteral("newRating"))));
        EXPECT_EQ(Cell(row, C::Performance), whole(p.value(QStringLiteral("performance"))));
        EXPECT_EQ(Cell(row, C::Games), QString::number(p.value(QStringLiteral("games")).toInt()));
        const QModelIndex at = Model().index(row, C::Change);
        const QJsonValue change = p.value(QStringLiteral("change"));
        EXPECT_EQ(Model().data(at, C::SortRole).toDouble(),
                  change.isNull() ? -1e9 : change.toDouble());
        EXPECT_DOUBLE_EQ(Model().data(Model().index(row, C::Expected), C::SortRole).toDouble(),
                         p.value(QStringLiteral("expected")).toDouble());
        EXPECT_DOUBLE_EQ(Model().data(Model().index(row, C::Points), C::SortRole).toDouble(),
                         p.value(QStringLiteral("points")).toDouble());
    }
    EXPECT_EQ(Cell(0, C::Change), QStringLiteral("+9"));
    EXPECT_EQ(Cell(0, C::Coefficient), QStringLiteral("25,0"));
    EXPECT_EQ(Cell(13, C::Remark), QStringLiteral("Erstbewertung, Stufe 2"));
    EXPECT_TRUE(Model()
                    .data(Model().index(13, C::Remark), Qt::ToolTipRole)
                    .toString()
                    .contains(QStringLiteral("Stufe 2: zählt auch die Partien gegen Spieler der "
                                             "Stufe 1")));

    window->ExportJson(Path("out.json"));
    window->ExportCsv(Path("out.csv"));
    // The remarks read as the command line's column of them.
    const QStringList lines =
        QString::fromUtf8(Read(Path("out.csv"))).split(QStringLiteral("\r\n"));
    const auto header = std::find_if(lines.begin(), lines.end(), [](const QString& line) {
        return line.startsWith(QStringLiteral("Nr;"));
    });
    ASSERT_NE(header, lines.end());
    const int remarkColumn =
        static_cast<int>(header->split(QChar(';')).indexOf(QStringLiteral("Bemerkung")));
    ASSERT_GE(remarkColumn, 0);
    for (int row = 0; row < 17; ++row) {
        // No field before the remark holds a quoted ";" in this tournament.
        const QStringList fields = header[row + 1].split(QChar(';'));
        QString remark =
            fields.mid(remarkColumn, fields.size() - remarkColumn - 3).join(QChar(';'));
        if (remark.startsWith(QChar('"'))) {
            remark = remark.mid(1, remark.size() - 2);
        }
        EXPECT_EQ(Cell(row, C::Remark), remark) << row;
    }
    EXPECT_EQ(Read(Path("out.json")), Run({Trf(), QStringLiteral("--players"), Players(),
                                           QStringLiteral("--format=json")}));
    EXPECT_EQ(Read(Path("out.csv")),
              Run({Trf(), QStringLiteral("--players"), Players(), QStringLiteral("--format=csv")}));
    // The window keeps no settings in Pavona2.ini.
    EXPECT_FALSE(QFileInfo::exists(Path("Pavona2.ini")));
}

// The rule set from the drop-down and the lift evaluate as --rules and --lift do.
TEST_F(TurnierTest, RulesAndLiftAsOnTheCommandLine) {
    Start({Trf(), QStringLiteral("--players"), Players()});
    EXPECT_EQ(window->rulesBox()->currentText(),
              QStringLiteral("DWZ ab 8.6.2026 (nach dem letzten Tag)"));
    const struct {
        const char* key;
        bool lift;
    } cases[] = {{"wo-bis-2026", false}, {"wo-2026", true}, {"fide", false}, {"klassisch", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        QComboBox* box = window->rulesBox();
        const auto id = pavona::RuleSetByKey(c.key);
        ASSERT_TRUE(id);
        const int item = box->findData(static_cast<int>(*id));
        box->setCurrentIndex(item);
        emit box->activated(item);
        window->liftBox()->setChecked(c.lift);
        // The last day's set is not named, as in the window.
        QStringList args = {Trf(), QStringLiteral("--players"), Players(),
                            QStringLiteral("--format=json")};
        if (std::string_view(c.key) != "wo-2026") {
            args << QStringLiteral("--rules") << QString::fromUtf8(c.key);
        }
        if (c.lift) {
            args << QStringLiteral("--lift");
        }
        EXPECT_EQ(QByteArray::fromStdString(window->session().Json()), Run(args));
    }
    EXPECT_TRUE(errors.empty());
}

// Typing an index and a DWZ into the table evaluates the whole tournament anew; the players
// file saved from it gives the command line the same result.
TEST_F(TurnierTest, EditsEvaluateAnewAndSaveAsPlayersFile) {
    Start({Trf(), QStringLiteral("--players"), Players()});
    const int hartmann = RowOf(QStringLiteral("Hartmann, Sven"));
    const int schaefer = RowOf(QStringLiteral("Schäfer, Lena"));  // one of his opponents
    ASSERT_GE(hartmann, 0);
    const QString hartmannBefore = Cell(hartmann, C::NewRating);
    const QString schaeferBefore = Cell(schaefer, C::NewRating);

    QTableView* table = window->table();
    const auto edit = [&](int row, int column, const QString& text) {
        auto* sorted = qobject_cast<QSortFilterProxyModel*>(table->model());
        table->setFocus();
        table->setCurrentIndex(sorted->mapFromSource(Model().index(row, column)));
        QTest::keyClick(table, Qt::Key_F2);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != table; }));
        QTest::keySequence(QApplication::focusWidget(), QKeySequence::SelectAll);
        TypeIntoFocus(text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == table; }));
    };
    edit(hartmann, C::Dwz, QStringLiteral("1600"));
    edit(hartmann, C::Index, QStringLiteral("5"));
    ASSERT_TRUE(errors.empty()) << errors.join('\n').toStdString();
    EXPECT_EQ(Cell(hartmann, C::OldRating), QStringLiteral("1600"));
    EXPECT_EQ(Cell(hartmann, C::Index), QStringLiteral("5"));
    EXPECT_EQ(Model().data(Model().index(hartmann, C::Dwz), Qt::ToolTipRole).toString(),
              QStringLiteral("im Fenster geändert"));
    EXPECT_NE(Cell(hartmann, C::NewRating), hartmannBefore);
    EXPECT_NE(Cell(schaefer, C::NewRating), schaeferBefore);
    EXPECT_EQ(window->statusText(), QStringLiteral("Neu ausgewertet"));

    // A text that is no number is refused with its message, the value stays.
    edit(hartmann, C::Index, QStringLiteral("x"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], QStringLiteral("„x“ ist keine ganze Zahl"));
    EXPECT_EQ(Cell(hartmann, C::Index), QStringLiteral("5"));

    window->SavePlayers(Path("spieler.csv"));
    EXPECT_EQ(QByteArray::fromStdString(window->session().Json()),
              Run({Trf(), QStringLiteral("--players"), Path("spieler.csv"),
                   QStringLiteral("--format=json")}));
}

// Every column sorts by its value, numbers as numbers, none below every number.
TEST_F(TurnierTest, SortsByValue) {
    Start({Trf(), QStringLiteral("--players"), Players()});
    QTableView* table = window->table();
    QAbstractItemModel* shown = table->model();
    const auto column = [&](int c) {
        QStringList texts;
        for (int row = 0; row < shown->rowCount(); ++row) {
            texts << shown->index(row, c).data().toString();
        }
        return texts;
    };
    table->sortByColumn(C::Change, Qt::DescendingOrder);
    EXPECT_EQ(column(C::Change).mid(0, 3),
              (QStringList{QStringLiteral("+49"), QStringLiteral("+44"), QStringLiteral("+41")}));
    EXPECT_EQ(column(C::Change).last(), QStringLiteral("–"));
    table->sortByColumn(C::Name, Qt::AscendingOrder);
    EXPECT_EQ(column(C::Name).first(), QStringLiteral("Becker, Paul"));
    table->sortByColumn(C::Points, Qt::AscendingOrder);
    EXPECT_EQ(column(C::Points).first(), QStringLiteral("0,0"));
    EXPECT_EQ(column(C::Points).last(), QStringLiteral("6,5"));
}

// Edits not saved as a players file are not lost by closing the window unasked.
TEST_F(TurnierTest, ClosingAsksForUnsavedEdits) {
    Start({Trf(), QStringLiteral("--players"), Players()});
    EXPECT_FALSE(AnswerBox([&] { window->close(); }, QMessageBox::Cancel));  // nothing edited
    window->show();
    ASSERT_TRUE(Model().setData(Model().index(0, C::Index), QStringLiteral("42")));
    EXPECT_TRUE(AnswerBox([&] { window->close(); }, QMessageBox::Cancel));
    EXPECT_TRUE(window->isVisible());
    window->SavePlayers(Path("spieler.csv"));
    EXPECT_FALSE(AnswerBox([&] { window->close(); }, QMessageBox::Cancel));
    EXPECT_FALSE(window->isVisible());
    window->show();
    ASSERT_TRUE(Model().setData(Model().index(0, C::Index), QStringLiteral("43")));
    EXPECT_TRUE(AnswerBox([&] { window->close(); }, QMessageBox::Discard));
    EXPECT_FALSE(window->isVisible());

    // Return does not save unasked: it keeps the window and the edits; every button has its
    // mnemonic.
    window->show();
    ASSERT_TRUE(Model().setData(Model().index(0, C::Index), QStringLiteral("44")));
    QStringList buttons;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(QTest::qWaitFor(
            [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }));
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        for (QAbstractButton* button : box->buttons()) {
            buttons << button->text();
        }
        QTest::keyClick(box, Qt::Key_Return);
    });
    window->close();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->session().Unsaved());
    EXPECT_EQ(buttons.size(), 3);
    for (const QString& text : buttons) {
        EXPECT_TRUE(text.contains(QChar('&'))) << text.toStdString();
    }
    EXPECT_TRUE(AnswerBox([&] { window->close(); }, QMessageBox::Discard));
}

// A file that cannot be read shows the reader's message, with line and column, in the error
// box and the status line; the tournament open before stays.
TEST_F(TurnierTest, BadFileKeepsThePreviousTournament) {
    Start({Trf(), QStringLiteral("--players"), Players()});
    const QString before = Cell(0, C::NewRating);
    QByteArray bad = Read(Trf());
    bad.replace("6.5    1     2 w 1", "6.5    1     2 w 7");
    Write(Path("kaputt.trf"), bad);
    window->OpenTrf(Path("kaputt.trf"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(Path("kaputt.trf") + QStringLiteral(": Zeile 12, Spalte")))
        << errors[0].toStdString();
    EXPECT_EQ(window->statusText(), errors[0]);
    EXPECT_EQ(Model().rowCount(), 17);
    EXPECT_EQ(Cell(0, C::NewRating), before);
    EXPECT_EQ(window->session().playersPath(), QFile::encodeName(Players()).toStdString());

    window->OpenPlayers(Path("fehlt.csv"));
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[1].contains(QStringLiteral("fehlt.csv"))) << errors[1].toStdString();
    EXPECT_EQ(Cell(0, C::NewRating), before);
    // The next tournament that opens clears the old error.
    window->OpenTrf(Trf());
    EXPECT_EQ(window->statusText(),
              QStringLiteral("stadtmeisterschaft-2026.trf geöffnet: 17 Spieler"));
}

// Files dropped on the window open, the tournament first; it joins the recent files.
TEST_F(TurnierTest, DropOpensAndIsRemembered) {
    Start({});
    EXPECT_EQ(Model().rowCount(), 0);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(Players()), QUrl::fromLocalFile(Trf())});
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Straight to the window: QApplication delivers drops only inside a drag it runs itself.
    static_cast<QObject*>(window.get())->event(&drop);
    EXPECT_TRUE(errors.empty()) << errors.join('\n').toStdString();
    EXPECT_EQ(Model().rowCount(), 17);
    EXPECT_EQ(window->session().playersPath(), QFile::encodeName(Players()).toStdString());
    EXPECT_EQ(window->recentFiles(), QStringList{QFileInfo(Trf()).absoluteFilePath()});
    // The rule-set box, filled while the window was empty, widens to the longer names.
    QComboBox* rules = window->rulesBox();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return rules->width() > rules->fontMetrics().horizontalAdvance(rules->currentText());
    })) << rules->width();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("pavona/pavona-turnier.conf"))));
    // The file dialogs start where the tournament is, not in the working directory.
    EXPECT_EQ(window->DialogDirectory(), QFileInfo(Trf()).absolutePath());
    EXPECT_NE(window->DialogDirectory(), QDir::currentPath());
}

// A player's detail: a rated one's games with their opponents as counted, a new one's
// iteration.
TEST_F(TurnierTest, DetailOfTheChosenPlayer) {
    Start({Trf(), QStringLiteral("--players"), Players()});
    QTableView* table = window->table();
    auto* sorted = qobject_cast<QSortFilterProxyModel*>(table->model());
    const auto choose = [&](int row) {
        table->setCurrentIndex(sorted->mapFromSource(Model().index(row, C::Name)));
        return window->detail()->toPlainText();
    };
    const QString lindner = choose(0);
    EXPECT_TRUE(lindner.contains(QStringLiteral("K = 25,0: K0 (Grundwert) 25")))
        << lindner.toStdString();
    EXPECT_TRUE(lindner.contains(QStringLiteral("2 Özdemir, Selin"))) << lindner.toStdString();
    const QString jaeger = choose(RowOf(QStringLiteral("Jäger, Emil")));
    EXPECT_TRUE(jaeger.contains(QStringLiteral("Startwert der Iteration"))) << jaeger.toStdString();
    EXPECT_TRUE(jaeger.contains(QStringLiteral("Korrektur"))) << jaeger.toStdString();
    EXPECT_TRUE(jaeger.contains(QStringLiteral("Erstbewertung 1530"))) << jaeger.toStdString();
}

// The PDF report: the rank list on one A4 page and the progress table on another, one page
// more per player when asked.
TEST_F(TurnierTest, PdfHasItsPages) {
    Start({Trf(), QStringLiteral("--players"), Players()});
    const auto pages = [&](const QString& path) {
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {path});
        EXPECT_TRUE(info.waitForFinished(20000));
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        QString count, size;
        for (const QString& line : out.split('\n')) {
            if (line.startsWith(QStringLiteral("Pages:"))) {
                count = line.mid(6).trimmed();
            }
            if (line.startsWith(QStringLiteral("Page size:"))) {
                size = line;
            }
        }
        EXPECT_TRUE(size.contains(QStringLiteral("(A4)"))) << size.toStdString();
        return count.toInt();
    };
    window->WritePdf(Path("liste.pdf"));
    EXPECT_EQ(pages(Path("liste.pdf")), 2);
    window->pagePerPlayerAction()->setChecked(true);
    window->WritePdf(Path("bericht.pdf"));
    EXPECT_EQ(pages(Path("bericht.pdf")), 19);
    EXPECT_TRUE(errors.empty()) << errors.join('\n').toStdString();
    // Where nothing can be written, the message says so.
    window->WritePdf(Path("fehlt/bericht.pdf"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden: nicht "
                                        "gefunden")
                             .arg(Path("fehlt/bericht.pdf")));
}

// The PDF goes through the one replace: never over the opened files, by any name, and a write
// that stops short leaves the old file whole and says so instead of "geschrieben".
TEST_F(TurnierTest, PdfNeverReplacesTheOpenedFilesNorTearsTheOldOne) {
    const QString trf = Path("turnier.trf");
    const QString players = Path("spieler.csv");
    Write(trf, Read(Trf()));
    Write(players, Read(Players()));
    ASSERT_TRUE(QFile::link(trf, Path("verweis.pdf")));
    Start({trf, QStringLiteral("--players"), players});
    for (const QString& target : {trf, players, Path("verweis.pdf")}) {
        errors.clear();
        window->WritePdf(target);
        ASSERT_EQ(errors.size(), 1) << target.toStdString();
        EXPECT_EQ(errors[0],
                  QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden: sie ist die "
                                 "Eingabedatei")
                      .arg(target));
        EXPECT_EQ(window->statusText(), errors[0]);
    }
    EXPECT_EQ(Read(trf), Read(Trf()));
    EXPECT_EQ(Read(players), Read(Players()));

    // A disk that takes 4 KB more: a file size limit, its signal ignored, so that write fails.
    const QString old = Path("alt.pdf");
    Write(old, QByteArray("%PDF old"));
    errors.clear();
    struct rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    const struct rlimit small = {4096, before.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    window->WritePdf(old);
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldSignal);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden: Datei ist "
                                        "zu groß")
                             .arg(old));
    EXPECT_EQ(window->statusText(), errors[0]);
    EXPECT_EQ(Read(old), QByteArray("%PDF old"));
    // No temporary file left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral("alt.pdf"), QStringLiteral("spieler.csv"),
                           QStringLiteral("turnier.trf"), QStringLiteral("verweis.pdf")}));
}

// While a tournament runs: the last round left out, every rated player gets a forecast at
// his opponents' average.
TEST_F(TurnierTest, ForecastWhileRoundsRemain) {
    QByteArray text;
    for (QByteArray line : Read(Trf()).split('\n')) {
        if (line.startsWith("001")) {
            line = line.left(line.size() - 10);
        }
        text += line + '\n';
    }
    Write(Path("laufend.trf"), text);
    Start({Path("laufend.trf"), QStringLiteral("--players"), Players()});
    ASSERT_TRUE(errors.empty()) << errors.join('\n').toStdString();
    EXPECT_TRUE(window->session().Running());
    EXPECT_TRUE(Cell(0, C::Forecast).endsWith(QStringLiteral("(Schnitt)")))
        << Cell(0, C::Forecast).toStdString();
    EXPECT_TRUE(Cell(0, C::ToHold).endsWith(QStringLiteral(" aus 1")))
        << Cell(0, C::ToHold).toStdString();
    EXPECT_EQ(Cell(13, C::Forecast), QString());  // a new player has none
    window->targetBox()->setValue(2400);
    EXPECT_EQ(Cell(0, C::ToReach), QStringLiteral("nicht erreichbar"));
    EXPECT_EQ(Model().Header(C::ToReach), QStringLiteral("Für 2400"));
    // Under DWZ ab 8.6.2026 K does not depend on the number of games: the forecast would be
    // "Neu", so only the points needed show, with the note why; until 7.6.2026 it shows.
    QTableView* table = window->table();
    auto* note = window->findChild<QLabel*>(QStringLiteral("ForecastNote"));
    EXPECT_TRUE(table->isColumnHidden(C::Forecast));
    EXPECT_FALSE(table->isColumnHidden(C::ToHold));
    EXPECT_FALSE(table->isColumnHidden(C::ToReach));
    EXPECT_TRUE(note->isVisibleTo(window.get()));
    EXPECT_TRUE(note->text().startsWith(
        QStringLiteral("Ohne Spalte „Prognose“: unter DWZ ab 8.6.2026 hängt K nicht von der Zahl")))
        << note->text().toStdString();
    QComboBox* rules = window->rulesBox();
    const int bis2026 = rules->findData(static_cast<int>(*pavona::RuleSetByKey("wo-bis-2026")));
    rules->setCurrentIndex(bis2026);
    emit rules->activated(bis2026);
    EXPECT_FALSE(table->isColumnHidden(C::Forecast));
    EXPECT_FALSE(note->isVisibleTo(window.get()));
    // The detail says whom the forecast counts.
    table->setCurrentIndex(table->model()->index(0, C::Name));
    EXPECT_TRUE(window->detail()->toPlainText().contains(QStringLiteral(
        "Prognose: die restliche Runde gegen den Schnitt der bisherigen Gegner, 1916")))
        << window->detail()->toPlainText().toStdString();

    // A round robin before its last round: the remaining opponent is the one not met yet.
    const auto withoutLastRound = [&](const QString& from, const QString& to) {
        QByteArray cut;
        for (QByteArray line : Read(from).split('\n')) {
            if (line.startsWith("001")) {
                line = line.trimmed().left(line.trimmed().size() - 10);
            }
            cut += line + '\n';
        }
        Write(to, cut);
    };
    withoutLastRound(QStringLiteral(PAVONA_TEST_DATA "/round-robin.trf"), Path("rr.trf"));
    window->OpenTrf(Path("rr.trf"));
    window->OpenPlayers(QStringLiteral(PAVONA_TEST_DATA "/round-robin.csv"));
    ASSERT_TRUE(errors.empty()) << errors.join('\n').toStdString();
    int rated = 0;
    for (int row = 0; row < Model().rowCount(); ++row) {
        if (Cell(row, C::OldRating) != QStringLiteral("–")) {
            ++rated;
            EXPECT_TRUE(Cell(row, C::Forecast).endsWith(QStringLiteral("(gepaart)")))
                << Cell(row, C::Forecast).toStdString();
        }
    }
    EXPECT_GE(rated, 4);
    table->setCurrentIndex(table->model()->index(0, C::Name));
    const QString detail = window->detail()->toPlainText();
    EXPECT_TRUE(
        detail.contains(QStringLiteral("Prognose gegen die noch nicht getroffenen Gegner: ")))
        << detail.toStdString();
}

// A 500-player open with 25 players without an index fits a 1024 × 768 screen: the notices
// wrap short with the full list one click away, every column is as wide as its content, and a
// finished tournament shows no forecast columns.
TEST_F(TurnierTest, LargeTournamentFitsTheScreen) {
    turnier_test::WriteGeneratedOpen(Path("open.trf"), Path("open.csv"),
                                     {.someWithoutIndex = true});
    Start({Path("open.trf"), QStringLiteral("--players"), Path("open.csv")});
    ASSERT_TRUE(errors.empty()) << errors.join('\n').toStdString();
    ASSERT_EQ(Model().rowCount(), 500);
    EXPECT_LT(window->minimumSizeHint().width(), 1024);
    window->resize(1000, 700);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->width() <= 1000; }));

    const QStringList& notices = window->notices();
    const auto index = std::find_if(notices.begin(), notices.end(), [](const QString& n) {
        return n.startsWith(QStringLiteral("Index fehlt für 25 Spieler"));
    });
    ASSERT_NE(index, notices.end()) << notices.join('\n').toStdString();
    EXPECT_TRUE(index->contains(QStringLiteral("Nr. 5 "))) << index->toStdString();
    const QString shown = window->findChild<QLabel*>(QStringLiteral("Notices"))->text();
    EXPECT_TRUE(shown.contains(QStringLiteral("Index fehlt für 25 Spieler: gilt als 1 (…)")))
        << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Nr. 5 "))) << shown.toStdString();
    EXPECT_EQ(window->noticesButton()->text(),
              QStringLiteral("&Meldungen (%1) …").arg(notices.size()));
    QString full;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog != nullptr);
        full = dialog->findChild<QPlainTextEdit*>()->toPlainText();
        dialog->reject();
    });
    window->noticesButton()->click();
    EXPECT_TRUE(full.contains(*index)) << full.toStdString();

    QTableView* table = window->table();
    for (const int c : {C::Forecast, C::ToHold, C::ToReach}) {
        EXPECT_TRUE(table->isColumnHidden(c)) << c;
    }
    // After an edit too: a new player given a DWZ is rated, and his remark goes.
    ASSERT_TRUE(Model().setData(Model().index(9, C::Dwz), QStringLiteral("2999")));
    EXPECT_EQ(Cell(9, C::OldRating), QStringLiteral("2999"));
    const QFontMetrics metrics = table->fontMetrics();
    for (int c = 0; c < C::ColumnCount; ++c) {
        if (table->isColumnHidden(c)) {
            continue;
        }
        int widest = metrics.horizontalAdvance(Model().Header(c));
        for (int row = 0; row < Model().rowCount(); ++row) {
            widest = std::max(widest, metrics.horizontalAdvance(Cell(row, c)));
        }
        EXPECT_GT(table->columnWidth(c), widest) << Model().Header(c).toStdString();
    }
}

// Screen readers hear what the colours show: a missing value as "fehlt", a value's source as
// the cell's description; the table and every control that takes the focus have a name.
TEST_F(TurnierTest, AccessibleNamesAndStates) {
    Start({Trf(), QStringLiteral("--players"), Players()});
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(window->table());
    ASSERT_TRUE(table != nullptr && table->tableInterface() != nullptr);
    EXPECT_EQ(table->text(QAccessible::Name), QStringLiteral("Spieler des Turniers"));
    // Sorted by start number, as the model's rows: Jäger (14) has no DWZ, Lindner's comes from
    // the players file.
    const int jaeger = RowOf(QStringLiteral("Jäger, Emil"));
    QAccessibleInterface* missing = table->tableInterface()->cellAt(jaeger, C::Dwz);
    ASSERT_TRUE(missing != nullptr);
    EXPECT_EQ(missing->text(QAccessible::Name), QStringLiteral("fehlt"));
    EXPECT_TRUE(missing->text(QAccessible::Description).startsWith(QStringLiteral("fehlt")))
        << missing->text(QAccessible::Description).toStdString();
    // Qt marks no cell editable for a screen reader: the description says it.
    EXPECT_EQ(missing->text(QAccessible::Description),
              Model().data(Model().index(jaeger, C::Dwz), Qt::ToolTipRole).toString() +
                  QStringLiteral("; mit F2 zu ändern"));
    QAccessibleInterface* fromFile = table->tableInterface()->cellAt(0, C::Dwz);
    EXPECT_EQ(fromFile->text(QAccessible::Name), QStringLiteral("2268"));
    EXPECT_EQ(fromFile->text(QAccessible::Description),
              QStringLiteral("aus der Spielerdatei; mit F2 zu ändern"));
    ASSERT_TRUE(Model().setData(Model().index(0, C::Index), QStringLiteral("42")));
    EXPECT_EQ(table->tableInterface()->cellAt(0, C::Index)->text(QAccessible::Description),
              QStringLiteral("im Fenster geändert; mit F2 zu ändern"));
    EXPECT_EQ(table->tableInterface()->cellAt(0, C::Name)->text(QAccessible::Description),
              QString());

    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->isVisibleTo(window.get()) && w->focusPolicy() != Qt::NoFocus &&
            !w->inherits("QScrollBar") && w->parentWidget() &&
            !w->parentWidget()->inherits("QAbstractScrollArea") &&
            !w->parentWidget()->inherits("QAbstractSpinBox")) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            ASSERT_TRUE(a != nullptr);
            EXPECT_FALSE(a->text(QAccessible::Name).isEmpty())
                << w->metaObject()->className() << " " << w->objectName().toStdString();
        }
    }
    for (QCheckBox* box : window->findChildren<QCheckBox*>()) {
        EXPECT_TRUE(box->text().contains(QChar('&'))) << box->text().toStdString();
    }
}

}  // namespace

namespace {

// The command line: a tournament and a players file, --help and --version without a display,
// German refusals.
TEST(TurnierCommandLine, OptionsAndRefusals) {
    const turnier::StartOptions o = turnier::ParseStart({"t.trf", "--players", "s.csv"});
    EXPECT_EQ(o.trf, "t.trf");
    EXPECT_EQ(o.players, "s.csv");
    EXPECT_EQ(turnier::ParseStart({"--players=s.csv", "t.trf"}).players, "s.csv");
    EXPECT_EQ(turnier::ParseStart({"t.trf", "--spielerdatei", "s.csv"}).players, "s.csv");
    EXPECT_EQ(turnier::ParseStart({"--db=l.sqlite"}).database, "l.sqlite");
    EXPECT_EQ(turnier::ParseStart({"--liste-vom", "15.09.2026"}).listDate,
              (pavona::Date{2026, 9, 15}));
    const struct {
        std::vector<std::string> args;
        const char* message;
    } refused[] = {
        {{"a.trf", "b.trf"}, "Nur eine Turnierdatei, nicht auch „b.trf“"},
        {{"--players"}, "Zur Option --players fehlt die Spielerdatei"},
        {{"t.trf", "--spielerdatei"}, "Zur Option --spielerdatei fehlt die Spielerdatei"},
        {{"--db"}, "Zur Option --db fehlt der Wert"},
        {{"--db="}, "Zur Option --db fehlt der Dateiname"},
        {{"--liste-vom=gestern"}, "--liste-vom braucht ein Datum wie 15.09.2026, nicht „gestern“"},
        {{"--players", "s.csv"}, "Eine Spielerdatei nur mit einer Turnierdatei"},
        {{"--rules"}, "Unbekannte Option „--rules“; pavona-turnier --help zeigt die möglichen"},
    };
    for (const auto& r : refused) {
        try {
            turnier::ParseStart(r.args);
            ADD_FAILURE() << r.message;
        } catch (const pavona::Error& e) {
            EXPECT_STREQ(e.what(), r.message);
        }
    }
    for (const char* option : {"--version", "--help", "--bogus"}) {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(PAVONA_TURNIER), {QString::fromUtf8(option)});
        ASSERT_TRUE(program.waitForFinished(20000));
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        if (std::string_view(option) == "--version") {
            EXPECT_EQ(program.exitCode(), 0);
            EXPECT_EQ(out, QStringLiteral("pavona-turnier " PAVONA_VERSION "\n"));
        } else if (std::string_view(option) == "--help") {
            EXPECT_EQ(program.exitCode(), 0);
            EXPECT_TRUE(out.startsWith(QStringLiteral("Aufruf: pavona-turnier")));
        } else {
            EXPECT_EQ(program.exitCode(), 2);
        }
    }
}

}  // namespace

namespace {

using C = turnier::PlayerTableModel;

// The rating lists' database in the test's own data directory, as the program finds it.
class TurnierListsTest : public TurnierTest {
  protected:
    void SetUp() override {
        TurnierTest::SetUp();
        // Lindner in two clubs, Nowak found by his FIDE ID under another spelling, two
        // players named Emil Jäger born in the same year.
        Write(Path("dwz.csv"),
              "ZPS,Mgl-Nr,Status,Spielername,Geschlecht,Spielberechtigung,Geburtsjahr,"
              "Letzte-Auswertung,DWZ,Index,FIDE-Elo,FIDE-Titel,FIDE-ID,FIDE-Land\r\n"
              "C0327,1044,A,\"Lindner,Jonas\",M,D,1994,202606,2268,41,2291,FM,24630000,GER\r\n"
              "C0401,0007,A,\"Lindner,Jonas\",M,D,1994,202606,2268,41,2291,FM,24630000,GER\r\n"
              "C0327,1050,A,\"Nowak,P.\",M,D,1983,202605,1650,3,1620,,24630238,GER\r\n"
              "C0327,1051,A,\"J\xE4ger,Emil\",M,D,2015,202604,1402,2,,,,\r\n"
              "C0508,0100,A,\"J\xE4ger,Emil\",M,D,2015,202601,1755,80,,,,\r\n");
        pavona::lists::Database db(pavona::lists::DefaultDatabasePath());
        db.Import(Path("dwz.csv").toStdString(), {}, {.listDate = "2026-01-01", .force = false});
    }
};

// "Aus Wertungsliste ergänzen" fills what one entry settles and lists the rest, as the command
// line does; a right-click entry takes its values; the command line agrees with the saved
// players file.
TEST_F(TurnierListsTest, FillFromTheListsAndChooseAnEntry) {
    Start({Trf()});
    const int lindner = RowOf(QStringLiteral("Lindner, Jonas"));
    const int nowak = RowOf(QStringLiteral("Nowak, Piotr"));
    const int jaeger = RowOf(QStringLiteral("Jäger, Emil"));
    window->FillFromLists();
    const QString status = window->statusText();
    EXPECT_TRUE(status.startsWith(
        QStringLiteral("Aus den Wertungslisten: Werte bei 2 Spielern ergänzt (DWZ-Liste vom ")))
        << status.toStdString();
    EXPECT_TRUE(status.endsWith(QStringLiteral(" (dwz.csv)); 2 offen"))) << status.toStdString();
    EXPECT_EQ(Cell(lindner, C::Dwz), QStringLiteral("2268"));
    EXPECT_EQ(Cell(lindner, C::Index), QStringLiteral("41"));
    EXPECT_EQ(Cell(nowak, C::OldRating), QStringLiteral("1650"));
    EXPECT_EQ(Model().data(Model().index(nowak, C::Dwz), Qt::ToolTipRole).toString(),
              QStringLiteral("aus der Wertungsliste"));
    EXPECT_EQ(Cell(jaeger, C::Dwz), QString());
    // The detail names the club the list gives; none where two entries fit.
    QTableView* table = window->table();
    auto* sorted = qobject_cast<QSortFilterProxyModel*>(table->model());
    const auto detail = [&](int row) {
        table->setCurrentIndex(sorted->mapFromSource(Model().index(row, C::Name)));
        return window->detail()->toPlainText();
    };
    EXPECT_TRUE(detail(lindner).contains(QStringLiteral("Verein laut DWZ-Liste: C0327")))
        << detail(lindner).toStdString();
    EXPECT_FALSE(detail(jaeger).contains(QStringLiteral("Verein laut")));
    // pavona-auswertung takes the same from the same database.
    EXPECT_EQ(QByteArray::fromStdString(window->session().Json()),
              Run({Trf(), QStringLiteral("--format=json")}));
    auto* report = window->findChild<QMessageBox*>(QStringLiteral("ListFillReport"));
    ASSERT_TRUE(report != nullptr);
    const QString unsettled = report->informativeText();
    EXPECT_TRUE(
        unsettled.contains(QStringLiteral("Jäger, Emil (durch Name und Geburtsjahr 2 "
                                          "Einträge")))
        << unsettled.toStdString();
    EXPECT_TRUE(unsettled.contains(QStringLiteral("Nicht in der DWZ-Liste gefunden (")))
        << unsettled.toStdString();
    EXPECT_TRUE(unsettled.contains(QStringLiteral("Hartmann, Sven"))) << unsettled.toStdString();
    report->accept();

    QMenu* menu = window->ListMenu(static_cast<std::size_t>(jaeger));
    const QList<QAction*> entries = menu->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->text(), QStringLiteral("DWZ · Jäger, Emil · DWZ 1402-2 · geb. 2015"));
    entries[0]->trigger();
    EXPECT_EQ(Cell(jaeger, C::OldRating), QStringLiteral("1402"));
    EXPECT_EQ(Cell(jaeger, C::Index), QStringLiteral("2"));
    EXPECT_TRUE(errors.empty()) << errors.join('\n').toStdString();

    window->SavePlayers(Path("spieler.csv"));
    EXPECT_EQ(WithoutSources(QByteArray::fromStdString(window->session().Json())),
              WithoutSources(Run({Trf(), QStringLiteral("--players"), Path("spieler.csv"),
                                  QStringLiteral("--format=json")})));
}

}  // namespace

namespace {

using C = turnier::PlayerTableModel;

// The report marks each value not taken from the tournament or players file: ° from the
// list, # typed in the window, * the evaluation's default; the legend explains the marks used.
TEST_F(TurnierListsTest, ReportMarksValuesNotFromTheFiles) {
    Start({Trf()});
    window->FillFromLists();
    window->findChild<QMessageBox*>(QStringLiteral("ListFillReport"))->accept();
    const int lindner = RowOf(QStringLiteral("Lindner, Jonas"));
    const int nowak = RowOf(QStringLiteral("Nowak, Piotr"));
    ASSERT_TRUE(Model().setData(Model().index(lindner, C::Index), QStringLiteral("40")));
    ASSERT_TRUE(Model().setData(Model().index(nowak, C::Index), QString()));
    const QStringList pages = ReportPages();
    const QString& page = pages.first();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Lindner, Jonas +6,5 +2268° +40# +32 "))
                    .match(page)
                    .hasMatch())
        << page.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Nowak, Piotr +3,5 +1650° +1\\* "))
                    .match(page)
                    .hasMatch())
        << page.toStdString();
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("Wertungsliste: +DWZ-Liste vom \\d\\d\\.\\d\\d\\.\\d{4}"))
            .match(page)
            .hasMatch());
    for (const char* line : {"* nicht in den Dateien; es gilt die Vorgabe der Auswertung",
                             "° nicht in den Dateien; aus der DWZ-Liste vom ",
                             "# geändert: im Fenster eingetragen, in keiner Datei"}) {
        EXPECT_TRUE(pages.join(' ').contains(QString::fromUtf8(line)))
            << pages.join(' ').toStdString();
    }
    EXPECT_TRUE(errors.empty()) << errors.join('\n').toStdString();
}

}  // namespace

namespace {

// --db names another database for the window, as for pavona-auswertung; one that is missing is
// reported at the start.
TEST_F(TurnierTest, DatabaseFromTheCommandLine) {
    Write(Path("dwz.csv"),
          "ZPS,Mgl-Nr,Status,Spielername,Geschlecht,Spielberechtigung,Geburtsjahr,"
          "Letzte-Auswertung,DWZ,Index,FIDE-Elo,FIDE-Titel,FIDE-ID,FIDE-Land\r\n"
          "C0327,1044,A,\"Lindner,Jonas\",M,D,1994,202606,2268,41,2291,FM,24630000,GER\r\n");
    {
        pavona::lists::Database db(Path("beispiel.sqlite").toStdString());
        db.Import(Path("dwz.csv").toStdString());
    }
    Start({Trf(), QStringLiteral("--db"), Path("beispiel.sqlite")});
    EXPECT_TRUE(errors.empty()) << errors.join('\n').toStdString();
    window->FillFromLists();
    window->findChild<QMessageBox*>(QStringLiteral("ListFillReport"))->accept();
    EXPECT_EQ(Cell(0, C::Dwz), QStringLiteral("2268"));
    EXPECT_EQ(QByteArray::fromStdString(window->session().Json()),
              Run({Trf(), QStringLiteral("--db"), Path("beispiel.sqlite"),
                   QStringLiteral("--format=json")}));

    // --liste-vom takes the snapshot of that day, as pavona-auswertung does; without it the one
    // from before the first round counts.
    window.reset();
    {
        pavona::lists::Database db(Path("beispiel.sqlite").toStdString());
        db.Import(Path("dwz.csv").toStdString(), {}, {.listDate = "2026-07-01", .force = false});
    }
    for (const QString& day : {QString(), QStringLiteral("01.07.2026")}) {
        QStringList arguments = {Trf(), QStringLiteral("--db"), Path("beispiel.sqlite")};
        if (!day.isEmpty()) {
            arguments << QStringLiteral("--liste-vom") << day;
        }
        Start(arguments);
        window->FillFromLists();
        window->findChild<QMessageBox*>(QStringLiteral("ListFillReport"))->accept();
        EXPECT_EQ(window->session().list().find("vom 01.07.2026") != std::string::npos,
                  !day.isEmpty())
            << window->session().list();
        EXPECT_EQ(QByteArray::fromStdString(window->session().Json()),
                  Run(arguments << QStringLiteral("--format=json")));
        window.reset();
    }

    Start({Trf(), QStringLiteral("--db"), Path("fehlt.sqlite")});
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("fehlt.sqlite"))) << errors[0].toStdString();
}

}  // namespace
