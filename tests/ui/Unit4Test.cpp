// The development coefficient dialog on the real windows: today's date and its label, typing
// the birth date and the index with the focus moves, OK with its bounds and its conversion
// error, "Löschen", and a negative index from the settings file.

#include <gtest/gtest.h>

#include <ostream>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "tests/ui/Fixture.h"
#include "ui/Dwzform.h"
#include "ui/Globals.h"
#include "ui/Tdwzunit.h"
#include "ui/Toolkit.h"
#include "ui/Unit4.h"

namespace {

// Drives the birth date and index dialog through the main window's button and checks Calc, the
// fields, the focus and the error list. Opening fills the fields from Calc; typing moves on
// through day, month, year and index. The index acts at once through TIndexCalc, while TIndex and
// the birth date change only with OK or "Löschen". OK also recomputes the coefficients and returns
// to the main window, but a conversion error leaves the dialog open. Parameterised suites derive
// from this fixture and share its helpers.
class DialogTest : public WindowTest {
  protected:
    // The main window's "K".
    void OpenDialog() {
        // A failed ASSERT in this helper ends only the helper, not the calling test, so the first
        // failure reported is the one to look at.
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        ASSERT_TRUE(EKoDialog->isVisible());
        ASSERT_TRUE(QTest::qWaitFor([] { return Focused() == EKoDialog->GebTagEdit; }))
            << FocusedName().toStdString();
    }

    // The dialog open with its three date fields empty and the focus in the day field.
    void OpenWithEmptyDate() {
        OpenDialog();
        EKoDialog->GebJahrEdit->clear();
        EKoDialog->GebMonatEdit->clear();
        EKoDialog->GebTagEdit->clear();
        // Type sends keys to the focused field, so the day field must still have the focus after
        // clearing.
        ASSERT_EQ(Focused(), EKoDialog->GebTagEdit);
    }

    // Setting the texts triggers the same change handling as typing, so with the dialog open the
    // index already reaches TIndexCalc before OK is clicked.
    static void SetFields(const QString& day, const QString& month, const QString& year,
                          const QString& index) {
        EKoDialog->GebTagEdit->setText(day);
        EKoDialog->GebMonatEdit->setText(month);
        EKoDialog->GebJahrEdit->setText(year);
        EKoDialog->TIndexEdit->setText(index);
    }

    // The order is day, month, year, index; the expected lists in the tests rely on it.
    static QStringList Fields() {
        return {EKoDialog->GebTagEdit->text(), EKoDialog->GebMonatEdit->text(),
                EKoDialog->GebJahrEdit->text(), EKoDialog->TIndexEdit->text()};
    }

    static void ClickOk() { QTest::mouseClick(EKoDialog->Button1, Qt::LeftButton); }
};

// ---------------------------------------------------------------------------------------------
// Creation and showing

TEST_F(DialogTest, IsCreatedHiddenWithTheStoredValues) {
    EXPECT_FALSE(EKoDialog->isVisible());
    EXPECT_EQ(EKoDialog->windowTitle(), "Entw.-Koeff. Zusatz");
    EXPECT_EQ(Fields(), QStringList({"10", "10", "1970", "10"}));
    EXPECT_EQ(Calc.HeuteJahr, 2026);
    EXPECT_EQ(Calc.HeuteMonat, 12);
    EXPECT_EQ(Calc.HeuteTag, 22);
    // Today minus 25 years, from 22.12.2026.
    EXPECT_EQ(EKoDialog->EKoMaxDatum->text(), "22.12.2001");
    EXPECT_EQ(Calc.TIndexCalc, 10);
    EXPECT_TRUE(errors.empty());
}

struct DateCase {
    QDate today;
    const char* label;
};
// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of
// DateCase. Without it a failure would print the struct's raw bytes.
void PrintTo(const DateCase& c, std::ostream* os) {
    *os << c.label;
}

// A suite cannot mix TEST_F and TEST_P, hence a class of its own; WithParamInterface adds GetParam
// to the existing fixture.
class DateLabel : public DialogTest, public ::testing::WithParamInterface<DateCase> {};

TEST_P(DateLabel, ShowsTodayTwentyFiveYearsAgo) {
    // Has to come before OpenDialog, because showing the dialog is what reads the date and writes
    // the label.
    ui::SetTodayForTests(GetParam().today);
    OpenDialog();
    EXPECT_EQ(EKoDialog->EKoMaxDatum->text(), GetParam().label);
    EXPECT_EQ(Calc.HeuteJahr, GetParam().today.year());
    EXPECT_EQ(Calc.HeuteMonat, GetParam().today.month());
    EXPECT_EQ(Calc.HeuteTag, GetParam().today.day());
}

// No name generator here: the labels contain dots, which are not allowed in test names, so the
// cases are numbered instead.
INSTANTIATE_TEST_SUITE_P(Dates, DateLabel,
                         ::testing::Values(DateCase{QDate(2000, 3, 5), "5.3.1975"},
                                           DateCase{QDate(2024, 12, 21), "21.12.1999"}));

TEST_F(DialogTest, EveryShowingReplacesUnconfirmedEdits) {
    OpenDialog();
    EKoDialog->GebJahrEdit->setText("1985");
    EKoDialog->TIndexEdit->setText("4");
    EKoDialog->close();
    EXPECT_FALSE(EKoDialog->isVisible());
    // Closing the window discards the edits, since only OK copies the fields to Calc.
    EXPECT_EQ(Calc.GebJahr, 1970);
    EXPECT_EQ(Calc.TIndex, 10);

    OpenDialog();
    EXPECT_EQ(Fields(), QStringList({"10", "10", "1970", "10"}));
    // Typing 4 had changed TIndexCalc at once, so the new showing must also set it back to the
    // stored index and not just refill the field.
    EXPECT_EQ(Calc.TIndexCalc, 10);
}

// ---------------------------------------------------------------------------------------------
// Typing the date

struct TypingCase {
    const char* name;
    const char* keys;  // typed one by one wherever the focus is
    QStringList date;  // day, month, year afterwards
    const char* focus;
};
// The name also becomes part of the test name through PrintToStringParamName, so it may hold only
// letters, digits and underscores.
void PrintTo(const TypingCase& c, std::ostream* os) {
    *os << c.name;
}

class DateTyping : public DialogTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(DateTyping, MovesTheFocusAndEmptiesWrongFields) {
    const TypingCase& c = GetParam();
    OpenWithEmptyDate();
    Type(QString::fromUtf8(c.keys));
    // mid(0, 3) leaves out the index, which OpenWithEmptyDate does not clear.
    EXPECT_EQ(Fields().mid(0, 3), c.date);
    EXPECT_EQ(FocusedName(), c.focus);
    EXPECT_TRUE(errors.empty());
}

// Checks run on each key. In "314" the month is emptied after the single 4, as April has no day
// 31, while in "3105" the 0 is left to wait for the 5. A wrong day or month is emptied, but the
// year 1999 with 29 February stays in its field and only keeps the focus there.
INSTANTIATE_TEST_SUITE_P(
    Keys, DateTyping,
    ::testing::Values(
        TypingCase{"DayOfTwoDigits", "25", {"25", "", ""}, "GebMonatEdit"},
        TypingCase{"DayOfOneDigitStays", "3", {"3", "", ""}, "GebTagEdit"},
        TypingCase{"DayAbove31Emptied", "35", {"", "", ""}, "GebTagEdit"},
        TypingCase{"DayNoNumberKeepsFocus", "x", {"x", "", ""}, "GebTagEdit"},
        TypingCase{"MonthAbove12Emptied", "1013", {"10", "", ""}, "GebMonatEdit"},
        TypingCase{"Day31InAprilEmptiesMonth", "314", {"31", "", ""}, "GebMonatEdit"},
        TypingCase{"Day31InMayMovesOn", "3105", {"31", "05", ""}, "GebJahrEdit"},
        TypingCase{"Day30InFebruaryEmptiesMonth", "3002", {"30", "", ""}, "GebMonatEdit"},
        TypingCase{"February29InLeapYear", "29021996", {"29", "02", "1996"}, "TIndexEdit"},
        TypingCase{
            "February29InOtherYearStaysInYear", "29021999", {"29", "02", "1999"}, "GebJahrEdit"},
        TypingCase{"YearOfFourDigitsMovesOn", "10101985", {"10", "10", "1985"}, "TIndexEdit"}),
    ::testing::PrintToStringParamName());

TEST_F(DialogTest, TypingReplacesTheShownDate) {
    OpenDialog();
    ASSERT_EQ(Fields(), QStringList({"10", "10", "1970", "10"}));
    // Nothing is cleared first: typing can replace the old values only if each field's text is
    // selected when the focus arrives.
    Type("25051985");
    EXPECT_EQ(Fields(), QStringList({"25", "05", "1985", "10"}));
    EXPECT_EQ(Focused(), EKoDialog->TIndexEdit);
    Type("4");
    EXPECT_EQ(EKoDialog->TIndexEdit->text(), "4");
    EXPECT_EQ(Calc.TIndexCalc, 4);
}

// 45 and 13 would be emptied in the open dialog. While it is hidden they must stay, and no focus
// move may pull the user out of the main window.
TEST_F(DialogTest, DateFieldsAreIdleWhileHidden) {
    EKoDialog->GebTagEdit->setText("45");
    EKoDialog->GebMonatEdit->setText("13");
    EXPECT_EQ(EKoDialog->GebTagEdit->text(), "45");
    EXPECT_EQ(EKoDialog->GebMonatEdit->text(), "13");
    EXPECT_FALSE(EKoDialog->isVisible());
    EXPECT_EQ(Focused(), Form1->DwzAltEdit);
}

// ---------------------------------------------------------------------------------------------
// The index

TEST_F(DialogTest, IndexTakesEffectAtOnceAndRefusesNegativeValues) {
    OpenDialog();
    ui::FocusTo(EKoDialog->TIndexEdit);
    EKoDialog->TIndexEdit->clear();

    Type("-");
    EXPECT_EQ(EKoDialog->TIndexEdit->text(), "-");
    // A lone minus sign is not yet a number: it stays in the field and the index keeps its value.
    EXPECT_EQ(Calc.TIndexCalc, 10);
    Type("3");
    // With -3 the value is negative and the field is emptied at once, with no message and no
    // change to TIndexCalc.
    EXPECT_EQ(EKoDialog->TIndexEdit->text(), QString());
    EXPECT_EQ(Focused(), EKoDialog->TIndexEdit);
    EXPECT_EQ(Calc.TIndexCalc, 10);
    Type("7");
    EXPECT_EQ(Calc.TIndexCalc, 7);
    EXPECT_EQ(Calc.TIndex, 10);
    // E's colour follows the index only with the next display; E itself waits for OK.
    EXPECT_TRUE(errors.empty());
}

// ---------------------------------------------------------------------------------------------
// OK

struct OkCase {
    const char* name;
    const char* year;
    const char* index;
    int storedYear;
    int storedIndex;
};
void PrintTo(const OkCase& c, std::ostream* os) {
    *os << c.name;
}

class OkBounds : public DialogTest, public ::testing::WithParamInterface<OkCase> {};

TEST_P(OkBounds, StoresTheFieldsWithinTheirBounds) {
    const OkCase& c = GetParam();
    OpenDialog();
    // Month 0 is deliberate input for the check below: it is stored as it stands, whereas year and
    // index are held to bounds.
    SetFields("7", "0", c.year, c.index);
    ClickOk();
    EXPECT_EQ(Calc.GebJahr, c.storedYear);
    EXPECT_EQ(Calc.GebMonat, 0);
    EXPECT_EQ(Calc.GebTag, 7);
    EXPECT_EQ(Calc.TIndex, c.storedIndex);
    EXPECT_FALSE(EKoDialog->isVisible());
    EXPECT_TRUE(errors.empty());
}

// The year has a lower bound of 1970 and the index an upper one of 10. 2030 lies after the test's
// today of 2026 and is still stored as typed.
INSTANTIATE_TEST_SUITE_P(Values, OkBounds,
                         ::testing::Values(OkCase{"YearBelow1970", "1955", "10", 1970, 10},
                                           OkCase{"IndexAbove10", "1980", "25", 1980, 10},
                                           OkCase{"AsTyped", "2030", "0", 2030, 0}),
                         ::testing::PrintToStringParamName());

struct RecomputeCase {
    const char* name;
    const char* oldRating;
    int ekoeff;
    const char* shown;
    const char* focus;
};
void PrintTo(const RecomputeCase& c, std::ostream* os) {
    *os << c.name;
}

class OkRecomputes : public DialogTest, public ::testing::WithParamInterface<RecomputeCase> {};

TEST_P(OkRecomputes, DerivesJAndEAndMovesTheFocusToTheMainWindow) {
    const RecomputeCase& c = GetParam();
    ui::SetTodayForTests(QDate(2000, 3, 5));
    Type(c.oldRating);
    OpenDialog();
    // Read after typing the rating and opening the dialog, so the difference covers only filling
    // the fields and OK, which together may cause one evaluation.
    const int calcs = Calc.Calcs;
    // Born ten years ago: J = 5, so E is corrected and shown red.
    SetFields("10", "10", "1990", "10");
    ClickOk();

    EXPECT_EQ(Calc.JKoeff, 5);
    EXPECT_EQ(Calc.EKoeff, c.ekoeff);
    EXPECT_EQ(Calc.Calcs, calcs + 1);
    EXPECT_EQ(Form1->EKoeffEdit->text(), c.shown);
    EXPECT_EQ(Form1->EKoeffEdit->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_FALSE(EKoDialog->isVisible());
    // The focus goes to the first opponent if an old rating is given, otherwise to the old rating
    // itself. It arrives only once the main window is active again, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return FocusedName() == c.focus; }))
        << FocusedName().toStdString();
    EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(OldRating, OkRecomputes,
                         // 1800: 1.8^4 + 5 = 15.4976, E 15; no old rating: 5, raised to 10.
                         ::testing::Values(RecomputeCase{"Given", "1800", 15, "15",
                                                         "Gegner1DWZEdit"},
                                           RecomputeCase{"Empty", "", 10, "**", "DwzAltEdit"}),
                         ::testing::PrintToStringParamName());

TEST_F(DialogTest, OkWithAnEmptyMonthShowsTheErrorAndKeepsTheDialogOpen) {
    OpenDialog();
    const pavona::CalcState before = Calc;
    SetFields("5", "", "1985", "3");
    ClickOk();

    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "'' ist kein gültiger Integerwert");
    // Starts from the state before and changes only what may differ. The year is converted and
    // stored first, then the empty month fails, so day and index are not stored. A different order
    // of the conversions in OK would break this test.
    pavona::CalcState expected = before;
    expected.GebJahr = 1985;
    expected.TIndexCalc = 3;  // taken over while typing
    EXPECT_EQ(Calc, expected);
    EXPECT_TRUE(EKoDialog->isVisible());
}

TEST_F(DialogTest, OkNamesTheTextThatIsNoNumber) {
    OpenDialog();
    SetFields("5", "6", "19x5", "3");
    ClickOk();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "'19x5' ist kein gültiger Integerwert");
    // The year is the first field converted, so its failure leaves the stored birth year alone.
    EXPECT_EQ(Calc.GebJahr, 1970);
    EXPECT_TRUE(EKoDialog->isVisible());
}

// ---------------------------------------------------------------------------------------------
// "Löschen"

TEST_F(DialogTest, LoeschenStoresTheDefaultsAndHides) {
    // Without an old rating E would not come from the formula checked below.
    Type("1800");
    OpenDialog();
    SetFields("3", "4", "1999", "2");
    QTest::mouseClick(EKoDialog->Button2, Qt::LeftButton);

    EXPECT_FALSE(EKoDialog->isVisible());
    EXPECT_EQ(Calc.GebJahr, 1970);
    EXPECT_EQ(Calc.GebMonat, 10);
    EXPECT_EQ(Calc.GebTag, 10);
    EXPECT_EQ(Calc.TIndex, 10);
    EXPECT_EQ(Calc.TIndexCalc, 10);
    // Born 1970, today 2026: J = 15, E from 1800 = 25.
    EXPECT_EQ(Calc.JKoeff, 15);
    // 1.8^4 = 10.4976, plus J = 15 gives 25.4976, hence 25.
    EXPECT_EQ(Calc.EKoeff, 25);
    EXPECT_EQ(Form1->EKoeffEdit->text(), "25");

    // Opening again shows that the defaults were stored in Calc and not just written to the
    // fields.
    OpenDialog();
    EXPECT_EQ(Fields(), QStringList({"10", "10", "1970", "10"}));
    EXPECT_TRUE(errors.empty());
}

// ---------------------------------------------------------------------------------------------
// A negative index in the settings file

class NegativeStoredIndex : public DialogTest {
  protected:
    // Set in the constructor because it must hold before SetUp runs; the windows may be created
    // only after the test has written its settings file.
    NegativeStoredIndex() { startWindows = false; }
};

TEST_F(NegativeStoredIndex, CountsAsAnEmptyIndexField) {
    WriteIni("[GebDat]\r\nTIndex=-3\r\n");
    Start();
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(EKoDialog->isVisible());
    // The stored -3 meets the same refusal as a typed one, so the field is empty and the
    // calculation uses 10.
    EXPECT_EQ(EKoDialog->TIndexEdit->text(), QString());
    EXPECT_EQ(Calc.TIndexCalc, 10);
    EXPECT_EQ(Focused(), Form1->DwzAltEdit);

    OpenDialog();
    // Each showing fills the field from the settings again, so the refusal must also work with the
    // dialog open, without a message.
    EXPECT_EQ(EKoDialog->TIndexEdit->text(), QString());
    EXPECT_TRUE(errors.empty());
}

}  // namespace
