// The card window, headless, in a fresh temporary directory: events typed and from files, the
// table and the chart, the answers, the card file saved and reopened, the outputs.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QChart>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QScatterSeries>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QXYSeries>

#include <sstream>

#include "app/karte/Program.h"
#include "card/Format.h"
#include "card/Sources.h"
#include "lists/Database.h"
#include "ui/Suche.h"
#include "ui/karte/KarteWindow.h"
#include "ui/toolkit/Errors.h"

namespace {

namespace pc = pavona::card;

// Gives each test a shown card window in its own temporary directory and collects in "errors" the
// messages the window reports. Tests fill the card through Type and AddEvent or through files,
// then read the table by Cell, the labels, or the session behind the window. The working
// directory, XDG_DATA_HOME and the error sink belong to the whole process, so SetUp changes them
// before the window is made and TearDown restores them after it is gone.
class KarteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        oldDir_ = QDir::currentPath();
        QDir::setCurrent(dir.path());
        oldDataHome_ = qgetenv("XDG_DATA_HOME");
        // Set before the window exists, so that data found through this variable, such as the
        // rating lists, comes from the temporary directory and not from the user's own.
        qputenv("XDG_DATA_HOME", dir.path().toUtf8());
        // The sink holds a pointer to this fixture. TearDown has to remove it before the fixture
        // is destroyed, or a later message would reach a dead object.
        ui::SetErrorSink([this](const QString& message) { errors.push_back(message); });
        window = std::make_unique<karte::KarteWindow>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override {
        // The window goes first, while the sink, the directory and the environment it worked with
        // are still in place.
        window.reset();
        ui::SetErrorSink(nullptr);
        QDir::setCurrent(oldDir_);
        qputenv("XDG_DATA_HOME", oldDataHome_);
    }

    QString At(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    static QByteArray Read(const QString& path) {
        QFile f(path);
        // A file that cannot be opened reads as empty, so a missing output fails the content
        // checks of the tests without a check of its own.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString Cell(int row, int column) const {
        // The table gives null for an unset cell and for a row or column outside it; both read as
        // an empty text here.
        const QTableWidgetItem* item = window->table()->item(row, column);
        return item ? item->text() : QString();
    }
    void Type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->setText(text);
        // setText does not send editingFinished, which otherwise comes with Enter or the loss of
        // focus. It is sent by hand so that the window takes the value over.
        emit edit->editingFinished();
    }

    // 1600-20 from a list of January 2026, born 1980: Frühjahrsopen under the rules until
    // 7 June 2026 gives 1615-21, the lift 1794, Sommeropen 1781-22 (the chain test's working).
    void Season() {
        Type(window->startEdit(), QStringLiteral("1600-20"));
        Type(window->birthEdit(), QStringLiteral("1980"));
        Type(window->listDateEdit(), QStringLiteral("01.01.2026"));
        pc::Event spring;
        spring.name = "Frühjahrsopen";
        spring.lastDay = pavona::Date{2026, 5, 10};
        // The second argument is the total score, here 3 points spread over the five games.
        spring.games = pc::SpreadPoints({1650, 1550, 1600, 1700, 1500}, 3);
        window->AddEvent(spring);
        pc::Event summer;
        summer.name = "Sommeropen";
        // The two last days lie on either side of 8 June 2026. That puts the lift between the
        // tournaments, as a row of its own.
        summer.lastDay = pavona::Date{2026, 6, 21};
        summer.games = pc::SpreadPoints({1800, 1850, 1750, 1900, 1700}, 2);
        window->AddEvent(summer);
    }

    // Declared before the window and so destroyed after it; the directory is still there for as
    // long as the window lives.
    QTemporaryDir dir;
    QStringList errors;
    std::unique_ptr<karte::KarteWindow> window;

  private:
    QString oldDir_;
    QByteArray oldDataHome_;
};

TEST_F(KarteTest, SeasonWithTheLiftInTableAndChart) {
    Season();
    ASSERT_TRUE(errors.empty()) << errors.join('\n').toStdString();
    QTableWidget* t = window->table();
    // Two tournaments make three rows, because the lift has its own between them. Row numbers and
    // event numbers therefore differ from row 1 on.
    ASSERT_EQ(t->rowCount(), 3);
    EXPECT_EQ(Cell(0, 2), QStringLiteral("Frühjahrsopen"));
    EXPECT_EQ(Cell(0, 10), QStringLiteral("1615-21"));
    EXPECT_EQ(Cell(1, 12), QStringLiteral("Anhebung"));
    // 0.64 * 1615 + 760 = 1793.6, rounded to 1794. The lift changes the rating only: the index
    // stays 21 and rises to 22 with the next tournament.
    EXPECT_EQ(Cell(1, 10), QStringLiteral("1794-21"));
    EXPECT_EQ(Cell(2, 10), QStringLiteral("1781-22"));
    // No event stands behind the lift, and -1 says so. A caller must check for it before using the
    // result as an index into the events.
    EXPECT_EQ(window->EventOfRow(1), -1);
    // The course: start, Frühjahrsopen, the lift, Sommeropen; both performances as points.
    const auto series = window->chart()->series();
    // Fatal, because the next lines read the first two series by index.
    ASSERT_GE(series.size(), 2);
    EXPECT_EQ(static_cast<QXYSeries*>(series[0])->count(), 4);
    EXPECT_EQ(static_cast<QXYSeries*>(series[1])->count(), 2);

    // The planned tournament: five games at 1781 after both, We 2.5, K 28:
    // 3.5 points give 1809, 3 give 1795; target 1800 needs 3.5, holding needs 2.5.
    Type(window->plannedEdit(), QStringLiteral("5x1781"));
    Type(window->plannedDayEdit(), QStringLiteral("20.09.2026"));
    window->targetBox()->setValue(1800);
    EXPECT_TRUE(window->answerLabel()->text().contains(
        QStringLiteral("Ziel 1800: mindestens 3,5 Punkte (dann 1809)")))
        << window->answerLabel()->text().toStdString();
    EXPECT_TRUE(window->answerLabel()->text().contains(
        QStringLiteral("Zum Halten von 1781: mindestens 2,5 Punkte")));

    // Marked as counted, the first tournament leaves the chain: the lift comes from 1600.
    window->SetState(0, pc::EventState::Counted);
    // 0.64 * 1600 + 760 = 1784.
    EXPECT_EQ(Cell(1, 10), QStringLiteral("1784-20"));
    // Submitted late: the later row before and after it.
    window->SetState(0, pc::EventState::Auto);
    window->SetLate(0, true);
    EXPECT_TRUE(window->lateLabel()->text().contains(QStringLiteral("Sommeropen")))
        << window->lateLabel()->text().toStdString();
}

TEST_F(KarteTest, CardFileReopensAndNewerIsRefused) {
    Season();
    // Set away from its default, so that the check after reopening shows that the flag really went
    // through the file.
    window->SetLate(1, true);
    window->SaveCard(At("karte.json"));
    ASSERT_TRUE(errors.empty()) << errors.join('\n').toStdString();
    // The CSV text covers the card and the calculated chain together. Comparing it later shows
    // that the second window reaches the same results from the file.
    const QString csv =
        QString::fromStdString(pc::FormatCsv({window->session().card, window->session().chain()}));

    karte::KarteWindow again;
    again.OpenCard(At("karte.json"));
    ASSERT_TRUE(errors.empty()) << errors.join('\n').toStdString();
    EXPECT_EQ(again.table()->rowCount(), 3);
    EXPECT_EQ(
        QString::fromStdString(pc::FormatCsv({again.session().card, again.session().chain()})),
        csv);
    EXPECT_TRUE(again.session().card.events[1].late);

    QByteArray newer = Read(At("karte.json"));
    // Only the version number is changed. If the text were not found, the copy would open without
    // a message and the count of errors below would fail.
    newer.replace("\"version\": 1", "\"version\": 2");
    QFile f(At("neuer.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(newer);
    // Closed before it is opened as a card, so the whole content is on disk by then.
    f.close();
    again.OpenCard(At("neuer.json"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("neueren Version"))) << errors[0].toStdString();
    EXPECT_EQ(again.table()->rowCount(), 3);  // the card open before stays
}

TEST_F(KarteTest, TournamentFileByDropAndOutputs) {
    // Hartmann of the example open, by his FIDE ID.
    Type(window->startEdit(), QStringLiteral("1433-31"));
    Type(window->birthEdit(), QStringLiteral("1975"));
    Type(window->listDateEdit(), QStringLiteral("01.07.2026"));
    // The key is how the player is found in the tournament file. It is set in the session
    // directly, as his name was not typed.
    window->session().key = pc::KeyFromText("24630204");
    QMimeData mime;
    // The tournament and its players file come in one drop and have to be recognised as a pair:
    // the table gets one row for both, not two.
    mime.setUrls(
        {QUrl::fromLocalFile(QStringLiteral(PAVONA_DOCS "/stadtmeisterschaft-2026.trf")),
         QUrl::fromLocalFile(QStringLiteral(PAVONA_DOCS "/stadtmeisterschaft-2026-spieler.csv"))});
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Straight to the window: QApplication delivers drops only inside a drag it runs itself.
    static_cast<QObject*>(window.get())->event(&drop);
    ASSERT_TRUE(errors.empty()) << errors.join('\n').toStdString();
    ASSERT_EQ(window->table()->rowCount(), 1);
    // pavona-auswertung's row for him at 1433-31 (the README's example): 6 games, We 1,131,
    // K 32,0, new 1477.
    EXPECT_EQ(Cell(0, 4), QStringLiteral("6"));
    // The numbers are compared as shown, with a decimal comma. A gain of 44 agrees with 2.5
    // points: 32 * (2.5 - 1.131) = 43.8, and 1433 + 44 = 1477.
    EXPECT_EQ(Cell(0, 6), QStringLiteral("1,131"));
    EXPECT_EQ(Cell(0, 7), QStringLiteral("32,0"));
    EXPECT_EQ(Cell(0, 10), QStringLiteral("1477-32"));

    window->ExportCsv(At("karte.csv"));
    window->ExportJson(At("karte.json"));
    window->ExportPdf(At("karte.pdf"));
    window->ExportSvg(At("verlauf.svg"));
    ASSERT_TRUE(errors.empty()) << errors.join('\n').toStdString();
    // The exported CSV must equal the formatter's text byte for byte; the other three outputs are
    // only checked for a mark of their format.
    EXPECT_EQ(Read(At("karte.csv")).toStdString(),
              pc::FormatCsv({window->session().card, window->session().chain()}));
    EXPECT_TRUE(Read(At("karte.json")).contains("\"leistung\""));
    EXPECT_TRUE(Read(At("karte.pdf")).startsWith("%PDF"));
    EXPECT_TRUE(Read(At("verlauf.svg")).contains("<svg"));
    // Never over a tournament file.
    window->ExportCsv(QStringLiteral(PAVONA_DOCS "/stadtmeisterschaft-2026.trf"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("Eingabedatei")));
}

// The invented season of docs/karte: three round robins, one before and two after 8 June 2026.
// The window's rows (the lift among them) are the command line's, and so is the target.
TEST_F(KarteTest, ThreeFilesAsOnTheCommandLine) {
    const auto docs = [](const char* name) {
        return QStringLiteral(PAVONA_DOCS "/karte/") + QString::fromUtf8(name);
    };
    Type(window->startEdit(), QStringLiteral("1650-24"));
    Type(window->birthEdit(), QStringLiteral("1988"));
    Type(window->listDateEdit(), QStringLiteral("01.04.2026"));
    window->session().key = pc::KeyFromText("24699001");
    // Autumn is added first although it is the latest. The result must still follow the dates,
    // since the command line below gets the same files in the order of the year.
    for (const char* name : {"herbst-2026", "fruehjahr-2026", "sommer-2026"}) {
        // The joined names are temporaries that live until the end of this statement, long enough
        // for docs to copy them.
        window->AddFile(docs((std::string(name) + ".trf").c_str()),
                        docs((std::string(name) + "-spieler.csv").c_str()));
    }
    ASSERT_TRUE(errors.empty()) << errors.join('\n').toStdString();
    // Three tournaments and the lift. Only the spring one lies before the change of rules, so the
    // lift is in row 1.
    ASSERT_EQ(window->table()->rowCount(), 4);
    EXPECT_EQ(Cell(1, 12), QStringLiteral("Anhebung"));
    // The name was never typed; it comes from the tournament files by way of the key.
    EXPECT_EQ(window->session().card.player, "Berger, Clara");
    Type(window->plannedEdit(), QStringLiteral("5x1900"));
    Type(window->plannedDayEdit(), QStringLiteral("15.11.2026"));
    window->targetBox()->setValue(1900);

    // These eleven entries are shared by both runs below. The second run cuts the list back to
    // them and changes only the last, the format, so an option added here moves both numbers
    // there.
    std::vector<std::string> args = {"--spieler",     "24699001", "--start", "1650-24",
                                     "--geburtsjahr", "1988",     "--stand", "2026-04-01",
                                     "--ohne-liste",  "--format", "csv"};
    for (const char* name : {"fruehjahr-2026", "sommer-2026", "herbst-2026"}) {
        args.push_back(PAVONA_DOCS "/karte/" + std::string(name) + ".trf");
        args.push_back("--players");
        args.push_back(PAVONA_DOCS "/karte/" + std::string(name) + "-spieler.csv");
    }
    std::ostringstream out;
    std::ostringstream err;
    // The views point into the strings of args. They are made after the last push_back, and args
    // must not change until Main has returned.
    const std::vector<std::string_view> views(args.begin(), args.end());
    ASSERT_EQ(pavona::karte::Main(views, out, err), 0) << err.str();
    EXPECT_EQ(pc::FormatCsv({window->session().card, window->session().chain()}), out.str());

    // Drops the files of the first run and keeps the eleven options; index 10 is the value after
    // "--format". The first views are not used any more at this point.
    args.resize(11);
    args[10] = "text";
    for (const char* name : {"fruehjahr-2026", "sommer-2026", "herbst-2026"}) {
        args.push_back(PAVONA_DOCS "/karte/" + std::string(name) + ".trf");
        args.push_back("--players");
        args.push_back(PAVONA_DOCS "/karte/" + std::string(name) + "-spieler.csv");
    }
    for (const char* more : {"--geplant", "5x1900", "--am", "15.11.2026", "--ziel", "1900"}) {
        args.emplace_back(more);
    }
    std::ostringstream text;
    const std::vector<std::string_view> views2(args.begin(), args.end());
    ASSERT_EQ(pavona::karte::Main(views2, text, err), 0) << err.str();
    const QString answer = window->answerLabel()->text();
    EXPECT_TRUE(answer.contains(QStringLiteral("Ziel 1900: mindestens")));
    // The window's answer is compared line by line, because the command line prints it within a
    // longer text.
    for (const QString& line : answer.split(QLatin1Char('\n'))) {
        EXPECT_NE(text.str().find(line.toStdString()), std::string::npos) << line.toStdString();
    }
}

// F3 opens the player search of the lists; the player taken is the card's, his start from the
// DWZ list (Hartmann of the example list: 1433-31, born 1975).
TEST_F(KarteTest, PlayerFromTheSearchOfTheLists) {
    {
        // The block ends the database object before the window's search opens the same file.
        pavona::lists::Database db(pavona::lists::DefaultDatabasePath());
        db.Import(PAVONA_DOCS "/stadtmeisterschaft-2026-dwz.zip");
    }
    QTest::keyClick(window.get(), Qt::Key_F3);
    TSpielerSuche* search = SpielerSuche();
    ASSERT_TRUE(QTest::qWaitFor([&] { return search->isVisible(); }));
    search->SuchEdit->setText(QStringLiteral("hartmann"));
    // The matches come some time after the text is set. Waiting for exactly one makes sure that
    // row 0 below is the wanted player.
    ASSERT_TRUE(QTest::qWaitFor([&] { return search->Treffer().size() == 1; }));
    search->TrefferView->setCurrentIndex(search->TrefferView->model()->index(0, 0));
    search->UebernehmenButtonClick();
    ASSERT_TRUE(errors.empty()) << errors.join('\n').toStdString();
    EXPECT_FALSE(search->isVisible());
    EXPECT_EQ(window->playerEdit()->text(), QStringLiteral("Hartmann, Sven"));
    EXPECT_EQ(window->startEdit()->text(), QStringLiteral("1433-31"));
    EXPECT_EQ(window->birthEdit()->text(), QStringLiteral("1975"));
    // Taking him from the list also leaves one official rating in the card, apart from the start
    // rating that the edit field shows.
    ASSERT_EQ(window->session().card.official.size(), 1u);
    EXPECT_EQ(window->session().card.official[0].dwz, 1433);
    // His tournament file then finds him by his FIDE ID from the list. The list is of 15 June
    // 2026, before the reclassification: the open of 28 June lifts him first,
    // 0.64 * 1433 + 760 = 1677.12 -> 1677.
    window->AddFile(QStringLiteral(PAVONA_DOCS "/stadtmeisterschaft-2026.trf"));
    ASSERT_TRUE(errors.empty()) << errors.join('\n').toStdString();
    // Row 0 is the lift and row 1 the open. The lift leaves the index at 31.
    ASSERT_EQ(window->table()->rowCount(), 2);
    EXPECT_EQ(Cell(0, 10), QStringLiteral("1677-31"));
}

// A long card goes on over pages of whole rows; the course comes after the table.
TEST_F(KarteTest, LongCardPdfHasPages) {
    for (int i = 0; i < 60; ++i) {
        pc::Event e;
        e.name = "Turnier " + std::to_string(i + 1);
        // Twelve tournaments a month, on the odd days from 1 to 23: i = 0 gives 1 July, i = 11
        // gives 23 July, i = 12 gives 1 August and i = 59 gives 23 November. All days are valid,
        // different and in ascending order.
        e.lastDay = pavona::Date{2026, 7 + i / 12, 1 + i % 12 * 2};
        e.games = pc::SpreadPoints({1500, 1600, 1700, 1800, 1900}, 2.5);
        // Goes to the session past the window. The start rating is typed only afterwards, and with
        // that the table has all 60 rows.
        window->session().AddEvent(std::move(e));
    }
    Type(window->startEdit(), QStringLiteral("1700-30"));
    ASSERT_EQ(window->table()->rowCount(), 60);
    window->ExportPdf(At("lang.pdf"));
    ASSERT_TRUE(errors.empty()) << errors.join('\n').toStdString();
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {At("lang.pdf")});
    // Also false when pdfinfo cannot be started, so this test needs that program on the machine.
    ASSERT_TRUE(info.waitForFinished(20000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    const qsizetype at = out.indexOf(QStringLiteral("Pages:"));
    ASSERT_GE(at, 0) << out.toStdString();
    // The 6 is the length of "Pages:". What follows up to the end of the line is trimmed and read
    // as a number; text that is no number gives 0 and fails the check.
    EXPECT_GE(out.mid(at + 6).section(QLatin1Char('\n'), 0, 0).trimmed().toInt(), 3);
}

// An unsaved card is asked for before the window closes; "Abbrechen" keeps it open.
TEST_F(KarteTest, UnsavedCardIsAskedFor) {
    Season();
    bool asked = false;
    // Set up before close(), which does not return while the question is open. The timer fires
    // inside the event loop of the question and answers it from there.
    QTimer::singleShot(0, [&] {
        auto* box = QApplication::activeModalWidget()
                        ? qobject_cast<QMessageBox*>(QApplication::activeModalWidget())
                        : nullptr;
        asked = box != nullptr && box->objectName() == QStringLiteral("UnsavedQuestion");
        // Another kind of modal window is left alone, and "asked" then stays false.
        if (box) {
            box->button(QMessageBox::Cancel)->click();
        }
    });
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(asked);
    EXPECT_TRUE(window->isVisible());
    window->SaveCard(At("karte.json"));
    EXPECT_FALSE(window->Unsaved());
    // The saved card closes without a question. Nothing is prepared here to answer one.
    EXPECT_TRUE(window->close());
}

// The program: a long option is the command line, without display; more than one card file for
// the window is refused.
TEST_F(KarteTest, ProgramChoosesCommandLineOrWindow) {
    QProcess p;
    p.start(QStringLiteral(PAVONA_KARTE), {QStringLiteral("--version")});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(p.readAllStandardOutput(), QByteArray("pavona-karte " PAVONA_VERSION "\n"));
    // Neither file exists. The refusal is about their number, so the message has to come before
    // any attempt to read them.
    p.start(QStringLiteral(PAVONA_KARTE), {At("a.json"), At("b.json")});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(p.readAllStandardError().contains("nur eine Kartendatei"));
}

TEST_F(KarteTest, BadInputKeepsTheCard) {
    Season();
    // An index without a rating is refused with a message.
    Type(window->startEdit(), QStringLiteral("-45"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("ohne DWZ")));
    window->AddFile(At("fehlt.trf"));
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[1].contains(QStringLiteral("fehlt.trf")));
    // The store file was never written in this directory, so nothing can be read from it. The
    // count of 3 shows that each bad input gave exactly one message.
    window->AddStoreEntry(At("Pavona2.ini"), QStringLiteral("Weg"), {2026, 9, 1}, 1);
    ASSERT_EQ(errors.size(), 3);
    // Checked once after all three failures: the two tournaments and the lift are still there, and
    // no failed input left a row behind.
    EXPECT_EQ(window->table()->rowCount(), 3);
}

}  // namespace
