// The federation's tournament report in the tournament window: written with the tournament's
// UUID kept or replaced, and opened like a TRF file to the same evaluation.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "tests/tournament/SchemaCheck.h"
#include "tests/ui/turnier/TurnierFixture.h"
#include "ui/turnier/ReportDialog.h"
#include "ui/turnier/TurnierWindow.h"

namespace {

// Drives the tournament window through the federation's XML report, by calling its export and open
// methods or by triggering its menu action. The fixture gives each test a fresh directory and
// settings path, so a UUID remembered by one test cannot reach the next. Errors collect in one
// list that Start does not clear, which is why the tests check that it is empty before they
// provoke a refusal and expect exactly one entry.
class TurnierReport : public TurnierTest {};

// Takes the text after the first open up to the next close, so "<sender>X</sender>" with
// "<sender>" and "<" gives "X". A missing open gives an empty string, which fails the comparison
// in the test.
std::string Between(const QByteArray& text, const char* open, const char* close) {
    const qsizetype from = text.indexOf(open);
    if (from < 0) {
        return {};
    }
    // The search for close starts behind the opening tag; otherwise "<" would match that tag
    // itself.
    const qsizetype start = from + static_cast<qsizetype>(std::strlen(open));
    return text.mid(start, text.indexOf(close, start) - start).toStdString();
}

// An officer opens the report and sees what the director saw in the TRF file.
TEST_F(TurnierReport, WrittenAndOpenedToTheSameEvaluation) {
    Start({Trf(), QStringLiteral("--players"), Players()});
    const std::string uuid = "0f8fad5b-d9cb-469f-a165-70867728950e";
    const QString report = Path("meldung.xml");
    window->ExportReport(report, uuid, "Turnierleitung");
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_TRUE(window->statusText().contains(QString::fromStdString(uuid)));
    const QByteArray xml = Read(report);
    EXPECT_VALID_REPORT(xml.toStdString());
    EXPECT_EQ(Between(xml, "<tournamentUUID>", "<"), uuid);
    EXPECT_EQ(Between(xml, "<sender>", "<"), "Turnierleitung");

    // A second Start replaces the window, so the evaluation below comes from the report and not
    // from the TRF opened before.
    Start({report, QStringLiteral("--players"), Players()});
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    ASSERT_TRUE(window->session().Open());
    EXPECT_EQ(QByteArray::fromStdString(window->session().Json()),
              Run({Trf(), QStringLiteral("--players"), Players(), QStringLiteral("--format"),
                   QStringLiteral("json"), QStringLiteral("--ohne-liste")}));
    EXPECT_EQ(Model().rowCount(), 17);

    // A flawed report: the reader's message with its place, the tournament open before stays.
    QByteArray twice = xml;
    // The closing "<" limits the match to number 2 alone, leaving 20 and the like untouched, so
    // that two players now carry number 1.
    twice.replace("<tournamentPlayerNumber>2<", "<tournamentPlayerNumber>1<");
    Write(Path("doppelt.xml"), twice);
    window->OpenTrf(Path("doppelt.xml"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("doppelt.xml: Zeile ")) &&
                errors[0].contains(QStringLiteral("Teilnehmernummer 1 steht schon")))
        << errors[0].toStdString();
    EXPECT_EQ(Model().rowCount(), 17);
}

// The menu's dialog shows the UUID remembered for the tournament; "Neue UUID" replaces it.
TEST_F(TurnierReport, DialogKeepsOrReplacesTheUuid) {
    Start({Trf(), QStringLiteral("--players"), Players()});
    const std::string remembered = "7c9e6679-7425-40de-944b-e07fc1f90ae7";
    window->ExportReport(Path("erste.xml"), remembered, "");
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_VALID_REPORT(Read(Path("erste.xml")).toStdString());

    std::string shown;
    std::string replaced;
    QTimer timer;
    timer.setSingleShot(true);
    // The dialog is modal, so the checks on it must run inside its event loop, while trigger() has
    // not yet returned. If no dialog comes within five seconds, shown stays empty and the
    // comparison after trigger() fails.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!QTest::qWaitFor(
                [] {
                    return qobject_cast<turnier::ReportDialog*>(QApplication::activeModalWidget());
                },
                5000)) {
            return;
        }
        auto* dialog = qobject_cast<turnier::ReportDialog*>(QApplication::activeModalWidget());
        shown = dialog->uuid();
        EXPECT_NE(dialog->findChild<QLabel*>(QStringLiteral("UuidOrigin"))
                      ->text()
                      .indexOf(QStringLiteral("gleiche Datei")),
                  -1);
        EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("Sender"))->text(),
                  QStringLiteral("Schiedsrichter, Sabine"));
        dialog->replaceButton()->click();
        replaced = dialog->uuid();
        EXPECT_TRUE(dialog->replaced());
        // Closes the dialog so that trigger() can return; the locals captured by reference are
        // still alive here.
        dialog->reject();
    });
    timer.start(0);
    window->findChild<QAction*>(QStringLiteral("ReportAction"))->trigger();
    EXPECT_EQ(shown, remembered);
    EXPECT_NE(replaced, remembered);
    // 32 hexadecimal digits and four hyphens.
    EXPECT_EQ(replaced.size(), 36u);
}

// What cannot be a report is said in the error box; nothing is written.
TEST_F(TurnierReport, RefusedWithTheReason) {
    const auto line = [](int number, const char* name, const char* round) {
        char head[128];
        std::snprintf(head, sizeof head, "001 %4d m    %-33s 1800 GER", number, name);
        std::string text = head;
        // The head is 56 characters long with the birth date left out; padding to 91 puts the
        // round's entry at column 92.
        text.resize(91, ' ');
        return text + round + "\n";
    };
    const QString trf = Path("ohne-jahre.trf");
    Write(trf, QByteArray::fromStdString("052 2026/06/20\n" + line(1, "Alpha, Anna", "   2 w 1") +
                                         line(2, "Beta, Bernd", "   1 b 0")));
    // No players file is given either, so nothing supplies a birth year. Opening still succeeds,
    // and the one error must come from the export.
    Start({trf});
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    window->ExportReport(Path("nein.xml"), "0f8fad5b-d9cb-469f-a165-70867728950e", "");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("kein Spieler hat ein Geburtsjahr")))
        << errors[0].toStdString();
    EXPECT_FALSE(QFile::exists(Path("nein.xml")));
}

}  // namespace
