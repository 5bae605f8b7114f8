// The further-opponents window: its layout, its keys, and the exit processing of fields when
// the focus goes to the other window and comes back.

#include "Fixture.h"

namespace {

// Integer scaling from the 120 dpi design, rounded to the nearest pixel by adding half the divisor
// first. At 96 dpi 273 becomes (26208 + 60) / 120 = 218, and at 120 dpi the number comes back
// unchanged.
int Scaled(int designPixels) {
    const int dpi = Form2->logicalDpiY();
    return (designPixels * dpi + 60) / 120;
}

TEST_F(WindowTest, FurtherOpponentsWindowIsBuiltInDesignPixelsAndScaled) {
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_EQ(Form2->windowTitle(), "");
    EXPECT_EQ(Form2->size(), QSize(Scaled(273), Scaled(290)));
    EXPECT_EQ(Form2->minimumSize(), Form2->maximumSize());
    EXPECT_EQ(Form2->ExtGegnerGroupBox->title(), "Weitere Gegner");
    for (int n = 10; n <= 30; ++n) {
        // An assertion rather than an expectation, because the lines below dereference the
        // pointer.
        ASSERT_NE(Field(n), nullptr);
        EXPECT_EQ(Field(n)->window(), Form2);
        EXPECT_EQ(Field(n)->Tag(), n);
        EXPECT_EQ(Field(n)->objectName(), QStringLiteral("Gegner%1DWZEdit").arg(n));
        EXPECT_EQ(Field(n)->maxLength(), 4);
    }
    // Numbered row by row.
    EXPECT_EQ(Field(11)->pos(), QPoint(Scaled(100), Scaled(33)));
    // Three columns 90 design pixels apart and rows 35 apart, starting at (10, 33). Field 13 opens
    // the second row; field 30 is the third of the seventh row, so x = 10 + 2 * 90 = 190 and y =
    // 33 + 6 * 35 = 243.
    EXPECT_EQ(Field(13)->pos(), QPoint(Scaled(10), Scaled(68)));
    EXPECT_EQ(Field(30)->geometry(), QRect(Scaled(190), Scaled(243), Scaled(71), Scaled(25)));
    EXPECT_EQ(Field(30)->font().pixelSize(), Scaled(15));
}

// (focused field, key) -> focused field.
struct ExtKeyCase {
    int from;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int to;
};

// googletest finds this function by argument-dependent lookup and uses it to name a failing case.
// The modifiers are left out of the text.
void PrintTo(const ExtKeyCase& c, std::ostream* os) {
    *os << c.from << " " << KeyName(c.key) << " -> " << c.to;
}

class ExtKeyTest : public WindowTest, public ::testing::WithParamInterface<ExtKeyCase> {};

TEST_P(ExtKeyTest, MovesTheFocus) {
    const ExtKeyCase& c = GetParam();
    Form2->OpenAtEnterPosition();
    ui::FocusTo(Field(c.from));
    // Activation of another window arrives through the event loop, so the key may be sent only
    // after the focus has really landed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Focused() == Field(c.from); }));
    Key(c.key, c.modifiers);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Focused() == Field(c.to); }))
        << "focus in " << FocusedName().toStdString();
    EXPECT_EQ(Field(c.from)->text(), "");  // Enter is never typed
    if (c.to <= 9) {
        EXPECT_EQ(QApplication::activeWindow(), Form1);
    }
}

// Up and Down step by three, Left and Right by one inside a row. Left from the first column
// crosses to the right column of the main window in the same row: 10 to 7, 13 to 8, 16 to 9. Rows
// from 19 on have no counterpart there, so the focus stays. Shift and Ctrl change nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, ExtKeyTest,
    ::testing::Values(ExtKeyCase{12, Qt::Key_Return, {}, 13},
                      ExtKeyCase{30, Qt::Key_Return, {}, 30}, ExtKeyCase{11, Qt::Key_Enter, {}, 12},
                      ExtKeyCase{11, Qt::Key_Right, {}, 12}, ExtKeyCase{12, Qt::Key_Right, {}, 12},
                      ExtKeyCase{11, Qt::Key_Left, {}, 10}, ExtKeyCase{10, Qt::Key_Left, {}, 7},
                      ExtKeyCase{13, Qt::Key_Left, {}, 8}, ExtKeyCase{16, Qt::Key_Left, {}, 9},
                      ExtKeyCase{19, Qt::Key_Left, {}, 19}, ExtKeyCase{28, Qt::Key_Left, {}, 28},
                      ExtKeyCase{13, Qt::Key_Up, {}, 10}, ExtKeyCase{11, Qt::Key_Up, {}, 11},
                      ExtKeyCase{27, Qt::Key_Down, {}, 30}, ExtKeyCase{28, Qt::Key_Down, {}, 28},
                      ExtKeyCase{11, Qt::Key_Right, Qt::ShiftModifier, 12},
                      ExtKeyCase{20, Qt::Key_Up, Qt::ControlModifier, 17},
                      ExtKeyCase{20, Qt::Key_Return, Qt::ShiftModifier, 21}));

TEST_F(WindowTest, CompleteRatingMovesOnAndEnterGoesFurther) {
    Form2->OpenAtEnterPosition();
    ui::FocusTo(Field(12));
    ASSERT_TRUE(QTest::qWaitFor([] { return Focused() == Field(12); }));
    // The fourth digit completes the rating, so the focus is already in field 13 before Enter is
    // pressed there.
    Type("1500");
    EXPECT_EQ(Focused(), Field(13));
    Key(Qt::Key_Return);
    EXPECT_EQ(Focused(), Field(14));
    EXPECT_EQ(Calc.Gegner[12], 1500);
}

TEST_F(WindowTest, FieldLeftForTheOtherWindowIsExitedOnlyWhenItsWindowMovesOn) {
    Type("1650");
    Type("150");  // field 1: stored as 0 while typing
    ASSERT_EQ(Focused(), Field(1));
    ASSERT_EQ(Calc.Gegner[1], 0);

    Form2->OpenAtEnterPosition();
    ui::FocusTo(Field(11));
    ASSERT_TRUE(QTest::qWaitFor([] { return Focused() == Field(11); }));
    EXPECT_EQ(Calc.Gegner[1], 0);  // no exit processing on the way out
    // Three digits leave this field unfinished, just like the 150 in field 1. Each window now
    // holds one field whose exit is still pending.
    Type("200");
    EXPECT_EQ(Calc.Gegner[11], 0);

    // Back into the same field of the main window: still nothing.
    ui::FocusTo(Field(1));
    ASSERT_TRUE(QTest::qWaitFor([] { return Focused() == Field(1); }));
    EXPECT_EQ(Calc.Gegner[1], 0);
    EXPECT_EQ(Calc.Gegner[11], 0);

    // The main window moves on from field 1: now it is left.
    Key(Qt::Key_Down);
    EXPECT_EQ(Focused(), Field(2));
    EXPECT_EQ(Calc.Gegner[1], 150);
    EXPECT_EQ(Calc.Gegner[11], 0);

    // Field 11 likewise, when the further-opponents window next moves on from it.
    ui::FocusTo(Field(14));
    ASSERT_TRUE(QTest::qWaitFor([] { return Focused() == Field(14); }));
    EXPECT_EQ(Calc.Gegner[11], 200);
    // Both short ratings count as games once their fields have been exited.
    EXPECT_EQ(Calc.Runden, 2);
    EXPECT_TRUE(errors.empty());
}

TEST_F(WindowTest, ReturningToAnotherFieldOfTheMainWindowExitsTheOneLeftThere) {
    Type("1650");
    Type("150");
    Form2->OpenAtEnterPosition();
    ui::FocusTo(Field(10));
    ASSERT_TRUE(QTest::qWaitFor([] { return Focused() == Field(10); }));
    Key(Qt::Key_Left);  // to field 7 of the main window
    ASSERT_TRUE(QTest::qWaitFor([] { return Focused() == Field(7); }));
    // Coming back to field 7 instead of field 1 is what makes the main window process the pending
    // exit. In the test above, the return to field 1 itself stored nothing.
    EXPECT_EQ(Calc.Gegner[1], 150);
}

}  // namespace
