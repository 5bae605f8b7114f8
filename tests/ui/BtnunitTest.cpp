// The function bar on the real windows: opening it, clear all, the hints button with its double
// click, the store button and the About box.

#include <gtest/gtest.h>

#include <ostream>

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include "tests/ui/Fixture.h"
#include "ui/Btnunit.h"
#include "ui/Daten.h"
#include "ui/Dwzext.h"
#include "ui/Dwzform.h"
#include "ui/Globals.h"
#include "ui/Tdwzunit.h"
#include "ui/Toolkit.h"

namespace {

// Drives the function bar with real mouse and key events and checks what its buttons do to the
// main window, the further-opponents window and the store. Tests open the bar from the main window
// after setting up inputs or the hint switch, because the bar takes over that switch when it
// opens. Results are read from the shared Calc state, the global forms and the edit fields.
// Clearing is checked against a copy of Calc taken just before the click, so that an unwanted
// evaluation shows up as a difference.
const QPoint kInside(8, 8);

// Press and release are sent one by one to the button itself, so its mouse-up, flip and click
// handling run as they do for a user.
void Click(SpeedButton* button) {
    QTest::mousePress(button, Qt::LeftButton, {}, kInside);
    QTest::mouseRelease(button, Qt::LeftButton, {}, kInside);
}

// Contains two full clicks, so a toggle button ends in the state it started in.
void DoubleClick(SpeedButton* button) {
    QTest::mousePress(button, Qt::LeftButton, {}, kInside);
    QTest::mouseRelease(button, Qt::LeftButton, {}, kInside);
    QTest::mouseDClick(button, Qt::LeftButton, {}, kInside);
    QTest::mouseRelease(button, Qt::LeftButton, {}, kInside);
}

class BarTest : public WindowTest {
  protected:
    // The main window's ">".
    void OpenBar() {
        // A failed check in this helper leaves only the helper, not the test that called it.
        QTest::mouseClick(Form1->OptionenButton, Qt::LeftButton);
        ASSERT_TRUE(SchalterForm->isVisible());
    }

    // Whether the button's hint pops up when the mouse rests on it.
    static QString HintShown(SpeedButton* button) {
        QToolTip::hideText();
        QHelpEvent event(QEvent::ToolTip, kInside, button->mapToGlobal(kInside));
        // The event is sent directly, so the test needs no resting mouse and no wait for the
        // tooltip delay.
        QApplication::sendEvent(button, &event);
        // An empty string means that no tip came up.
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    // Old rating, then opponents typed into the fields one after the other (each rating of four
    // digits moves the focus on), nine of them opening the further-opponents window.
    void Enter(const QString& oldRating, int opponents) {
        ui::FocusTo(Form1->DwzAltEdit);
        if (!oldRating.isEmpty()) {
            Type(oldRating);
        }
        // The focus is set by hand only for the first opponent. From there on, typing itself has
        // to move it.
        ui::FocusTo(GegnerEdit[1]);
        for (int i = 1; i <= opponents; ++i) {
            // Checks the automatic move before typing. If it failed, the digits would land in the
            // wrong field and the later checks would mislead.
            ASSERT_EQ(Focused(), GegnerEdit[i]) << "opponent " << i;
            // Opponent 1 gets 1510 and opponent 10 gets 1600: different values, all with the four
            // digits that move the focus on.
            Type(QString::number(1500 + 10 * i));
        }
    }
};

// ---------------------------------------------------------------------------------------------
// Opening

TEST_F(BarTest, OpensBesideTheMainWindowWithItsHints) {
    OpenBar();
    // The bar stands directly to the right of the main window, with the tops of both frames level.
    EXPECT_EQ(ui::OuterGeometry(SchalterForm).topLeft(),
              QPoint(ui::RightOf(Form1), ui::OuterGeometry(Form1).top()));
    EXPECT_EQ(SchalterForm->windowTitle(), QString());
    EXPECT_EQ(SchalterForm->SpeedButton1->Hint(), "Mini-Datenbank");
    EXPECT_EQ(SchalterForm->SpeedButton2->Hint(), "Alle Partien löschen");
    EXPECT_EQ(SchalterForm->SpeedButton3->Hint(), "Hinweise aus");
    EXPECT_EQ(SchalterForm->SpeedButton5->Hint(), "Über Pavona");
    EXPECT_TRUE(SchalterForm->SpeedButton3->Down());
    EXPECT_EQ(SchalterForm->SpeedButton2->text(), "AC");
    EXPECT_EQ(SchalterForm->SpeedButton5->text(), "i");
    // The buttons keep the order and spacing of the design, the gap before "i" included.
    const auto left = [](SpeedButton* b) { return b->geometry().left(); };
    EXPECT_LT(left(SchalterForm->SpeedButton1), left(SchalterForm->SpeedButton2));
    EXPECT_LT(left(SchalterForm->SpeedButton2), left(SchalterForm->SpeedButton3));
    // The step from the third button to "i" is twice the normal step, which leaves one empty place
    // between them. One pixel is allowed for rounding.
    EXPECT_NEAR(left(SchalterForm->SpeedButton5) - left(SchalterForm->SpeedButton3),
                2 * (left(SchalterForm->SpeedButton3) - left(SchalterForm->SpeedButton2)), 1);
}

TEST_F(BarTest, OpensWithTheHintsButtonReleasedWhileHintsAreOff) {
    // Has to come before the bar opens, since the test is about the state the bar takes over at
    // that moment.
    Form1->SetShowHint(false);
    OpenBar();
    EXPECT_FALSE(SchalterForm->SpeedButton3->Down());
    EXPECT_EQ(SchalterForm->SpeedButton3->Hint(), "Hinweise ein");
    EXPECT_FALSE(SchalterForm->ShowHint());
    EXPECT_EQ(HintShown(SchalterForm->SpeedButton1), QString());
    EXPECT_EQ(HintShown(SchalterForm->SpeedButton3), "Hinweise ein");
}

// ---------------------------------------------------------------------------------------------
// Clear all

struct ClearCase {
    const char* name;
    // Empty means that nothing is typed into the old-rating field.
    const char* oldRating;
    // With more than 8 the further-opponents window is open as well and has to be closed by the
    // clearing.
    int opponents;
};
void PrintTo(const ClearCase& c, std::ostream* os) {
    *os << c.name;
}

class ClearAll : public BarTest, public ::testing::WithParamInterface<ClearCase> {};

// Enters ratings, steps the points by hand, then clicks "AC". It checks the fields and counters
// one by one, then the whole of Calc against the earlier copy.
TEST_P(ClearAll, EmptiesEveryFieldWithoutEvaluating) {
    const ClearCase& c = GetParam();
    Enter(c.oldRating, c.opponents);
    if (c.opponents > 0) {
        // Points stepped by hand.
        ui::SpinButton* points = Form1->SpinButton2;
        // Steps down if there are points and up if there are none, so the click has room to change
        // the value and the points count as set by hand.
        QTest::mouseClick(Calc.Punkte > 0 ? points->downButton() : points->upButton(),
                          Qt::LeftButton);
        ASSERT_TRUE(Calc.PunkteManuell);
    }
    ASSERT_EQ(Form2->isVisible(), c.opponents > 8);
    OpenBar();
    // Copied after the bar is open, so that effects of the focus leaving the main window are
    // already included and only the click can make a difference.
    const pavona::CalcState before = Calc;

    Click(SchalterForm->SpeedButton2);

    for (int i = 1; i <= 30; ++i) {
        EXPECT_EQ(GegnerEdit[i]->text(), QString()) << "opponent " << i;
        EXPECT_EQ(Calc.Gegner[i], 0) << "opponent " << i;
    }
    EXPECT_EQ(Form1->DwzAltEdit->text(), QString());
    // Clearing a field that is already empty changes no text and so runs no change handler. The
    // stored rating is therefore checked only if one was typed.
    if (*c.oldRating != '\0') {
        EXPECT_EQ(Calc.DwzAlt, 0);  // the old-rating field's change handler ran
    }
    EXPECT_FALSE(SchalterForm->isVisible());
    EXPECT_FALSE(Form2->isVisible());
    // Waits, because the window system may hand the focus back only after the click has returned.
    EXPECT_TRUE(QTest::qWaitFor([] { return Focused() == Form1->DwzAltEdit; }))
        << FocusedName().toStdString();
    EXPECT_EQ(Calc.Runden, 0);
    EXPECT_EQ(Calc.Punkte, 0);
    EXPECT_FALSE(Calc.PunkteManuell);
    EXPECT_FALSE(Calc.CalcBlocked);
    // No evaluation ran, and what the evaluation left stays; with the focus in the other
    // window, field 9's owed exit processing runs inside the focus move, still blocked.
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == Form1; }));
    // Starts from the old state and resets only what clearing may reset. If an evaluation had run,
    // its newly computed values would break the comparison at the end.
    pavona::CalcState expected = before;
    expected.Gegner = {};
    expected.DwzAlt = Calc.DwzAlt;  // checked above where it matters
    expected.Runden = 0;
    expected.Punkte = 0;
    expected.PunkteManuell = false;
    EXPECT_EQ(Calc, expected);
    // The display shows no games.
    EXPECT_EQ(Form1->RundenEdit->text(), "0");
    EXPECT_EQ(Form1->EKoeffEdit->text(), "**");
    for (QLineEdit* out : {Form1->PunkteEdit, Form1->neueDWZEdit, Form1->NiveauEdit,
                           Form1->EwertEdit, Form1->LeistungEdit, Form1->DifferenzEdit}) {
        EXPECT_EQ(out->text(), QString()) << out->objectName().toStdString();
    }
    EXPECT_TRUE(errors.empty());
}

// The case with 10 opponents is the one that opens the second window. "NothingEntered" covers
// clearing when there is nothing to clear.
INSTANTIATE_TEST_SUITE_P(Inputs, ClearAll,
                         ::testing::Values(ClearCase{"WithOldRating", "1650", 3},
                                           ClearCase{"WithoutOldRating", "", 3},
                                           ClearCase{"WithFurtherOpponentsOpen", "1650", 10},
                                           ClearCase{"NothingEntered", "", 0}),
                         ::testing::PrintToStringParamName());

struct AbortedCase {
    const char* name;
    Qt::MouseButton button;
    // Relative to the "AC" button, as the release is sent to that button.
    QPoint releasedAt;
};
void PrintTo(const AbortedCase& c, std::ostream* os) {
    *os << c.name;
}

class ClearAllAborted : public BarTest, public ::testing::WithParamInterface<AbortedCase> {};

// A mouse-up without a click is enough to hide the bar, while the clearing needs the click. Inputs
// and round count must survive.
TEST_P(ClearAllAborted, HidesTheBarAndClearsNothing) {
    Enter("1650", 2);
    OpenBar();
    const AbortedCase& c = GetParam();
    QTest::mousePress(SchalterForm->SpeedButton2, c.button, {}, kInside);
    QTest::mouseRelease(SchalterForm->SpeedButton2, c.button, {}, c.releasedAt);

    EXPECT_FALSE(SchalterForm->isVisible());
    EXPECT_EQ(Form1->DwzAltEdit->text(), "1650");
    // Opponent 1 was typed as 1500 + 10 * 1.
    EXPECT_EQ(GegnerEdit[1]->text(), "1510");
    EXPECT_EQ(Calc.Runden, 2);
}

// The point (-4, 30) has a negative x and so lies left of the button. The right button is released
// inside, yet it does not count as a click either.
INSTANTIATE_TEST_SUITE_P(Releases, ClearAllAborted,
                         ::testing::Values(AbortedCase{"ReleasedOutside", Qt::LeftButton,
                                                       QPoint(-4, 30)},
                                           AbortedCase{"RightButton", Qt::RightButton, kInside}),
                         ::testing::PrintToStringParamName());

// ---------------------------------------------------------------------------------------------
// Hints

class HintsButton : public BarTest, public ::testing::WithParamInterface<bool> {};

// Runs from both starting states. One click has to change the button, the hint switch of both
// windows and the text of the button's own hint together.
TEST_P(HintsButton, ClickSwitchesTheHintsOfBothWindows) {
    const bool onBefore = GetParam();
    Form1->SetShowHint(onBefore);
    OpenBar();
    // Confirms that the bar took its state from the main window, otherwise the flip below would
    // prove nothing.
    ASSERT_EQ(SchalterForm->SpeedButton3->Down(), onBefore);

    Click(SchalterForm->SpeedButton3);

    const bool on = !onBefore;
    EXPECT_EQ(SchalterForm->SpeedButton3->Down(), on);
    EXPECT_EQ(Form1->ShowHint(), on);
    EXPECT_EQ(SchalterForm->ShowHint(), on);
    EXPECT_EQ(SchalterForm->SpeedButton3->Hint(), on ? "Hinweise aus" : "Hinweise ein");
    EXPECT_EQ(HintShown(SchalterForm->SpeedButton1), on ? "Mini-Datenbank" : "");
    EXPECT_EQ(HintShown(SchalterForm->SpeedButton2), on ? "Alle Partien löschen" : "");
    EXPECT_EQ(HintShown(SchalterForm->SpeedButton5), on ? "Über Pavona" : "");
    // The hints button tells what its next click does, whatever the switch.
    EXPECT_EQ(HintShown(SchalterForm->SpeedButton3), on ? "Hinweise aus" : "Hinweise ein");
}

// The two clicks cancel each other, so the hint switch ends as it began. What remains is the
// effect of the double click, which depends on the starting state.
TEST_P(HintsButton, DoubleClickSwitchesTwiceAndShowsThePictureOnlyFromOff) {
    const bool onBefore = GetParam();
    Form1->SetShowHint(onBefore);
    OpenBar();

    DoubleClick(SchalterForm->SpeedButton3);

    EXPECT_EQ(SchalterForm->SpeedButton3->Down(), onBefore);
    EXPECT_EQ(Form1->ShowHint(), onBefore);
    EXPECT_EQ(SchalterForm->ShowHint(), onBefore);
    // The double click comes only while the button is down, i.e. after the first click from
    // off; it puts the store's picture in place of its list for one tick.
    const bool pictureShown = !onBefore;
    EXPECT_EQ(Form3->Timer1->isActive(), pictureShown);
    // Uses isHidden because the store window itself is not open: isVisible would be false for
    // every widget in it, whatever its own setting.
    EXPECT_EQ(!Form3->Image1->isHidden(), pictureShown);
    EXPECT_EQ(Form3->ListBox1->isHidden(), pictureShown);
    EXPECT_FALSE(Form3->isVisible());
}

// Names the two runs "On" and "Off" after the state before the click.
INSTANTIATE_TEST_SUITE_P(HintsBefore, HintsButton, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "On" : "Off";
                         });

// ---------------------------------------------------------------------------------------------
// Store and About

TEST_F(BarTest, StoreButtonOpensTheStoreWindow) {
    OpenBar();
    Click(SchalterForm->SpeedButton1);
    EXPECT_TRUE(Form3->isVisible());
    // No entries have been stored in this test, so the list is empty and there is nothing to load.
    EXPECT_EQ(Form3->ListBox1->count(), 0);
    EXPECT_FALSE(Form3->Button1->isEnabled());
}

TEST_F(BarTest, AboutBoxShowsNameVersionAndCredits) {
    OpenBar();
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    bool modal = false;
    // The click does not return while the message box is open. The second function runs during
    // that time, copies what the box shows and closes it; the checks follow afterwards.
    AnswerModal<QMessageBox>([] { Click(SchalterForm->SpeedButton5); },
                             [&](QMessageBox* box) {
                                 text = box->text();
                                 title = box->windowTitle();
                                 icon = box->icon();
                                 buttons = box->standardButtons();
                                 modal = box->isModal();
                                 // Ends the modal box; without it the click above would never
                                 // return.
                                 box->button(QMessageBox::Ok)->click();
                             });

    const QStringList lines = text.split('\n');
    // Name and version, an empty line, two credits, an empty line and five credits: 2 + 1 + 2 + 1
    // + 5 = 11.
    ASSERT_EQ(lines.size(), 11) << text.toStdString();
    EXPECT_EQ(lines[0], "Pavona");
    EXPECT_EQ(lines[1], "Version:1.71  (21.5.2000)");
    // Two credit lines, an empty line, five more.
    for (int i : {2, 5}) {
        EXPECT_EQ(lines[i], QString()) << i;
    }
    for (int i : {3, 4, 6, 7, 8, 9, 10}) {
        EXPECT_FALSE(lines[i].isEmpty()) << i;
    }
    EXPECT_EQ(title, QString());
    EXPECT_EQ(icon, QMessageBox::Information);
    EXPECT_EQ(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_TRUE(modal);
    // The box must be gone, or it would block the input of later tests.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
