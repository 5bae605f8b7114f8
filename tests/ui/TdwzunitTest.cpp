// The opponent fields as a user types into them.

#include "Fixture.h"

namespace {

// Types ratings into the opponent fields of the real windows and checks what reaches Calc, which
// field has the focus and what the main window shows. Each test starts with the old rating entered
// and the focus in field 1; from there keystrokes go to whichever field has the focus. While
// typing, a number from 400 upwards is stored at once and a smaller one counts as 0 until the
// field is left. Moving on from field 9 leads to field 10 in Form2, so some tests must also wait
// for a second window.
class OpponentTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        Type("1650");  // an old rating: the focus is in field 1
        ASSERT_EQ(Focused(), Field(1));
    }
    // Types one key at a time and records Gegner[n] and the evaluations after each.
    static std::vector<std::int16_t> TypeRecording(const QString& text, int n) {
        // Calc is read right after each key, so there is one entry per character, even if the last
        // key has already moved the focus to field n + 1.
        std::vector<std::int16_t> stored;
        for (const QChar ch : text) {
            Type(QString(ch));
            stored.push_back(Calc.Gegner[static_cast<std::size_t>(n)]);
        }
        return stored;
    }
};

TEST_F(OpponentTest, FourDigitRatingIsStoredAndMovesOnWithItsLastDigit) {
    // Only the difference counts, since evaluations may have run before this point.
    const std::int32_t before = Calc.Calcs;
    EXPECT_EQ(TypeRecording("1530", 1), (std::vector<std::int16_t>{0, 0, 0, 1530}));
    EXPECT_EQ(Focused(), Field(2));
    // One evaluation per keystroke, and one more when field 1 was left.
    EXPECT_EQ(Calc.Calcs - before, 5);
    EXPECT_EQ(Calc.Runden, 1);
    EXPECT_EQ(Form1->RundenEdit->text(), "1");
    EXPECT_EQ(Form1->NiveauEdit->text(), "1530");
}

// 450 is complete with three digits, while 153 in the test above still waits for a fourth.
TEST_F(OpponentTest, ThreeDigitRatingAboveFourHundredMovesOn) {
    EXPECT_EQ(TypeRecording("450", 1), (std::vector<std::int16_t>{0, 0, 450}));
    EXPECT_EQ(Focused(), Field(2));
}

// The two limits differ at exactly 400: storing includes it, moving on needs more.
TEST_F(OpponentTest, FourHundredIsStoredAndTheFocusStays) {
    EXPECT_EQ(TypeRecording("400", 1), (std::vector<std::int16_t>{0, 0, 400}));
    EXPECT_EQ(Focused(), Field(1));
    Key(Qt::Key_Return);
    EXPECT_EQ(Calc.Gegner[1], 400);
    EXPECT_EQ(Calc.Runden, 1);
}

TEST_F(OpponentTest, LowRatingCountsOnlyOnceLeft) {
    EXPECT_EQ(TypeRecording("150", 1), (std::vector<std::int16_t>{0, 0, 0}));
    EXPECT_EQ(Calc.Runden, 0);
    // Leaving the field is what stores 150; up to here Gegner[1] was 0 and no round was counted.
    QTest::mouseClick(Field(5), Qt::LeftButton);  // elsewhere in the same window
    EXPECT_EQ(Focused(), Field(5));
    EXPECT_EQ(Calc.Gegner[1], 150);
    EXPECT_EQ(Calc.Runden, 1);
    EXPECT_EQ(Form1->RundenEdit->text(), "1");
}

TEST_F(OpponentTest, TextThatIsNoNumberIsEmptiedWhenLeft) {
    Type("x");
    EXPECT_EQ(Calc.Gegner[1], 0);
    EXPECT_EQ(Field(1)->text(), "x");
    Key(Qt::Key_Down);
    EXPECT_EQ(Focused(), Field(2));
    EXPECT_EQ(Field(1)->text(), "");
    EXPECT_EQ(Calc.Gegner[1], 0);
    EXPECT_TRUE(errors.empty());
}

// 499 is above 400 and moves the focus, so the last 9 lands in field 2, where it is below 400 and
// counts as 0.
TEST_F(OpponentTest, LastDigitOfAFiveThousandGoesIntoTheNextField) {
    Type("4999");
    EXPECT_EQ(Field(1)->text(), "499");
    EXPECT_EQ(Field(2)->text(), "9");
    EXPECT_EQ(Focused(), Field(2));
    EXPECT_EQ(Calc.Gegner[1], 499);
    EXPECT_EQ(Calc.Gegner[2], 0);
}

TEST_F(OpponentTest, FieldNineOpensTheFurtherOpponentsWindowAtItsTop) {
    Form1->move(150, 100);
    ui::FocusTo(Field(9));
    Type("1500");
    ASSERT_TRUE(QTest::qWaitFor([] { return Focused() == Field(10); }));
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), Form2);
    EXPECT_EQ(ui::OuterGeometry(Form2).topLeft(),
              QPoint(ui::RightOf(Form1), ui::OuterGeometry(Form1).top() + 52));
    EXPECT_EQ(Calc.Gegner[9], 1500);
    // Runden counts the rated fields, not the highest index: only field 9 is filled.
    EXPECT_EQ(Calc.Runden, 1);
}

TEST_F(OpponentTest, NinthOpponentOpensItBottomAlignedAndMovesOn) {
    for (int n = 1; n <= 8; ++n) {
        Type("1500");
    }
    ASSERT_EQ(Focused(), Field(9));
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_EQ(Calc.Runden, 8);
    Type("1500");
    ASSERT_TRUE(QTest::qWaitFor([] { return Focused() == Field(10); }));
    EXPECT_EQ(Calc.Runden, 9);
    const QRect main = ui::OuterGeometry(Form1);
    const QRect ext = ui::OuterGeometry(Form2);
    EXPECT_EQ(ext.left(), main.left() + main.width() + 1);
    EXPECT_EQ(ext.bottom(), main.bottom());
    EXPECT_EQ(Form1->RundenEdit->text(), "9");
}

TEST_F(OpponentTest, AWholeTournamentOfThirtyByKeyboard) {
    for (int n = 1; n <= 30; ++n) {
        Type(QString::number(1400 + 10 * n));
        // The wait is needed at the change from field 9 to 10, where another window must become
        // active. Field 30 has no successor and keeps the focus.
        ASSERT_TRUE(QTest::qWaitFor([n] { return Focused() == Field(n < 30 ? n + 1 : 30); }))
            << n << ": " << FocusedName().toStdString();
    }
    EXPECT_EQ(Calc.Runden, 30);
    EXPECT_EQ(Form1->RundenEdit->text(), "30");
    EXPECT_EQ(Field(30)->text(), "1700");
    // The ratings run from 1410 to 1700, so their mean is 1400 + 10 * 15.5 = 1555.
    EXPECT_EQ(Form1->NiveauEdit->text(), "1555");
    EXPECT_TRUE(errors.empty());
}

TEST_F(OpponentTest, TextSetByTheProgramIsTakenOverAsTyped) {
    Field(4)->setText("1800");
    EXPECT_EQ(Calc.Gegner[4], 1800);
    Field(5)->setText("150");
    EXPECT_EQ(Calc.Gegner[5], 0);
    const std::int32_t calcs = Calc.Calcs;
    Field(4)->setText("1800");  // the same text: no change
    EXPECT_EQ(Calc.Calcs, calcs);
    // Field 5 with 150 was never left, so only field 4 counts.
    EXPECT_EQ(Calc.Runden, 1);

    // A rating set into a field of the hidden window: its successor would take the focus,
    // but the window stays hidden and the main window keeps the focus.
    Field(12)->setText("1500");
    Settle();
    EXPECT_EQ(Calc.Gegner[12], 1500);
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_EQ(Focused()->window(), Form1);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
