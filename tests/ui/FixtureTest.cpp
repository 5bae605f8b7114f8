// The fixture's waits and modal answers fail when what they wait for does not come; a check
// that cannot fail would let a broken window pass.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QMessageBox>

#include "tests/ui/Fixture.h"

namespace {

bool reachedAfterTheWait = false;

void WaitForWhatNeverComes() {
    ASSERT_TRUE(QTest::qWaitFor([] { return false; }, 20));
    reachedAfterTheWait = true;
}

TEST(FixtureTest, AWaitInVainFailsAndEndsTheTest) {
    reachedAfterTheWait = false;
    EXPECT_FATAL_FAILURE(WaitForWhatNeverComes(), "qWaitFor");
    EXPECT_FALSE(reachedAfterTheWait);
}

TEST(FixtureTest, AnswerModalFailsWhenNoWindowComes) {
    // The start returns at once, or runs an event loop in which no modal window appears.
    EXPECT_NONFATAL_FAILURE(AnswerModal<QMessageBox>([] {}, [](QMessageBox*) {}),
                            "no modal window came up");
    EXPECT_NONFATAL_FAILURE(
        AnswerModal<QMessageBox>([] { QTest::qWait(50); }, [](QMessageBox*) {}, nullptr, true, 20),
        "no modal window came up");
    // Allowed to stay away: no failure, and the result says so.
    EXPECT_FALSE(AnswerModal<QMessageBox>([] {}, [](QMessageBox*) {}, nullptr, false));
}

TEST(FixtureTest, AnswerModalFailsAndClosesAWindowTheAnswerLeftOpen) {
    int result = -1;
    bool answered = false;
    EXPECT_NONFATAL_FAILURE(
        {
            AnswerModal<QMessageBox>(
                [&] {
                    QMessageBox box(QMessageBox::Information, "Titel", "Text", QMessageBox::Ok);
                    result = box.exec();
                },
                [&](QMessageBox* box) { answered = box->text() == "Text"; });
        },
        "still open");
    EXPECT_TRUE(answered);
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(FixtureTest, AnswerModalPassesAnAnsweredWindow) {
    const bool shown = AnswerModal<QMessageBox>(
        [] {
            QMessageBox box(QMessageBox::Information, "Titel", "Text", QMessageBox::Ok);
            box.exec();
        },
        [](QMessageBox* box) { box->accept(); });
    EXPECT_TRUE(shown);
}

}  // namespace
