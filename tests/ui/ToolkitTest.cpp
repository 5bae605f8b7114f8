// The toolkit layer on plain widgets: the error box, exit processing, key handling, scaling,
// hints and the spin button's glyphs.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <stdexcept>

#include "engine/Errors.h"
#include "tests/ui/Fixture.h"
#include "ui/Toolkit.h"

namespace {

// Checks the toolkit functions on a bare window with three line edits, without the program's own
// windows. SetUp shows and activates the window and puts the focus in edit 0, from which the focus
// and key tests start. Handlers installed by the tests append to log and reported errors go to
// errors, so a test compares the exact order of calls. The error sink and the date for tests are
// set through free functions and outlive a single test, so they have to be reset.
class ToolkitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ui::InitApplication();
        ui::SetErrorSink([this](const QString& m) { errors.push_back(m); });
        window = std::make_unique<QWidget>();
        window->setObjectName("window");
        for (int i = 0; i < 3; ++i) {
            // The window owns the edits as their Qt parent; the pointers in edits are only valid
            // until window is reset.
            auto* edit = new QLineEdit(window.get());
            edit->setObjectName(QStringLiteral("edit%1").arg(i));
            edit->setGeometry(10, 10 + 30 * i, 100, 25);
            edits.push_back(edit);
        }
        window->show();
        window->activateWindow();
        // Qt reports a focus widget only for the active window, so activation must be complete
        // before the focus is set and checked.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        edits[0]->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == edits[0]; }));
    }
    void TearDown() override {
        // Members are destroyed in reverse order, so log and errors would go before window.
        // Resetting it here destroys the widgets while the strings their handlers write to still
        // exist.
        window.reset();
        // The sink holds this fixture's address and must not outlast it.
        ui::SetErrorSink(nullptr);
    }

    std::unique_ptr<QWidget> window;
    std::vector<QLineEdit*> edits;
    QStringList errors;
    QStringList log;
};

TEST_F(ToolkitTest, GuardedShowsPavonaErrorsAndLetsOthersThrough) {
    bool after = false;
    ui::Guarded([&] {
        throw pavona::ZeroDivideError();
        after = true;
    });
    EXPECT_FALSE(after);
    EXPECT_EQ(errors, QStringList{"Gleitkommadivision durch Null"});
    // Only the program's own errors become messages; a logic_error has to reach the caller, so
    // that a bug is not shown as a user error.
    EXPECT_THROW(ui::Guarded([] { throw std::logic_error("bug"); }), std::logic_error);
}

TEST_F(ToolkitTest, ErrorBoxIsCriticalWithTheProgramsTitle) {
    // Without a sink ShowError opens the real box, which is what this test looks at.
    ui::SetErrorSink(nullptr);
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    AnswerModal<QMessageBox>([] { ui::ShowError("'x' ist kein gültiger Integerwert"); },
                             [&](QMessageBox* box) {
                                 title = box->windowTitle();
                                 text = box->text();
                                 icon = box->icon();
                                 EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
                                 // Closes the box; until then the modal call in the first lambda
                                 // does not return.
                                 box->accept();
                             });
    EXPECT_EQ(title, "Pavona 2");
    EXPECT_EQ(text, "'x' ist kein gültiger Integerwert");
    EXPECT_EQ(icon, QMessageBox::Critical);
}

TEST_F(ToolkitTest, ExitHandlerRunsInsideTheFocusMoveWithinTheWindow) {
    ui::SetExitHandler(edits[0], [this] { log << "exit0"; });
    ui::SetExitHandler(edits[1], [this] {
        log << "exit1";
        edits[2]->setFocus();  // a nested move: edit 1 is not left twice
    });
    edits[1]->setFocus();
    log << "after";
    // "exit0" comes before "after": the handler has finished by the time setFocus returns and is
    // not queued for later.
    EXPECT_EQ(log, (QStringList{"exit0", "after"}));
    log.clear();
    edits[0]->setFocus();  // edit 1 -> edit 0: exit1 moves on to edit 2
    EXPECT_EQ(QApplication::focusWidget(), edits[2]);
    // The nested move left edit 0 as well, which had the focus by then.
    EXPECT_EQ(log, (QStringList{"exit1", "exit0"}));
}

// Qt does not support exceptions that escape from an event handler, so the error must be caught
// within exit processing, reported to the sink, and the focus left where it was going.
TEST_F(ToolkitTest, ExitHandlerErrorIsShownAndTheMoveCompletes) {
    ui::SetExitHandler(edits[0], [] { throw pavona::RangeError(); });
    edits[1]->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), edits[1]);
    EXPECT_EQ(errors, QStringList{"Fehler bei Bereichsprüfung"});
}

TEST_F(ToolkitTest, WindowPreviewsKeysBeforeTheControl) {
    // The down handlers get a key code, the same for "a" and "A" (65), and the press handlers the
    // character itself (97 for "a"). The press handler takes it by reference, so that it can
    // change or swallow it.
    ui::SetKeyPreview(
        window.get(), [this](int key) { log << QStringLiteral("form down %1").arg(key); },
        [this](int& ch) {
            log << QStringLiteral("form press %1").arg(ch);
            if (ch == 'x') {
                ch = 0;
            }
        });
    ui::SetKeyHandlers(
        edits[0], [this](int key) { log << QStringLiteral("edit down %1").arg(key); },
        [this](int& ch) { log << QStringLiteral("edit press %1").arg(ch); });
    QTest::keyClicks(edits[0], "ax");
    // Each key passes window down, edit down, window press, edit press. For "x" the last step is
    // missing, because the window has set the character to 0.
    EXPECT_EQ(log, (QStringList{"form down 65", "edit down 65", "form press 97", "edit press 97",
                                "form down 88", "edit down 88", "form press 120"}));
    EXPECT_EQ(edits[0]->text(), "a");  // the character set to 0 never arrived
    log.clear();
    QTest::keyClick(edits[0], Qt::Key_Up);  // ignored by the edit, goes on to its parent
    // An arrow key yields no character and so no press. The window is logged once, although the
    // event also reaches it as the edit's parent.
    EXPECT_EQ(log, (QStringList{"form down 38", "edit down 38"}));
}

TEST_F(ToolkitTest, ScaleToScreenScalesGeometryAndPixelFonts) {
    QWidget design;
    design.resize(240, 120);
    auto* child = new QLineEdit(&design);
    child->setGeometry(120, 60, 60, 24);
    child->setFont(ui::SansFont(15, true));
    ui::ScaleToScreen(&design);
    const int dpi = design.logicalDpiY();
    // Design sizes are for 120 dpi; adding 60, half the divisor, makes the integer division round.
    // At 96 dpi a height of 24 gives (2304 + 60) / 120 = 19, from 19.2.
    auto scaled = [dpi](int v) { return (v * dpi + 60) / 120; };
    EXPECT_EQ(design.size(), QSize(scaled(240), scaled(120)));
    EXPECT_EQ(child->geometry(), QRect(scaled(120), scaled(60), scaled(60), scaled(24)));
    EXPECT_EQ(child->font().pixelSize(), scaled(15));
    EXPECT_EQ(child->font().family(), "Liberation Sans");
    EXPECT_TRUE(ui::SystemFont(16).bold());
}

TEST_F(ToolkitTest, CaptionsStayExactlyAsSet) {
    ui::SetCaption(window.get(), QString());
    EXPECT_EQ(window->windowTitle(), "");
    ui::SetCaption(window.get(), "Pavona                V 1.71");
    EXPECT_EQ(window->windowTitle(), "Pavona                V 1.71");
}

TEST_F(ToolkitTest, PlacementByOuterEdges) {
    ui::MoveOuter(window.get(), QPoint(50, 60));
    const QRect outer = ui::OuterGeometry(window.get());
    EXPECT_EQ(outer.topLeft(), QPoint(50, 60));
    // The extra 1 leaves a free pixel column: a window at 50 with width 100 covers 50 to 149, and
    // its neighbour starts at 151.
    EXPECT_EQ(ui::RightOf(window.get()), 50 + outer.width() + 1);
    // Placement must also work before a window is first shown, as with a window positioned before
    // it appears.
    QWidget hidden;
    hidden.resize(100, 80);
    ui::MoveOuter(&hidden, QPoint(300, 200));
    EXPECT_EQ(ui::OuterGeometry(&hidden).topLeft(), QPoint(300, 200));
}

TEST_F(ToolkitTest, HintLinesAndTodayForTests) {
    // Hint texts separate their lines with a carriage return, while Qt's tooltips need a line
    // feed.
    ui::SetHint(edits[0], "eins\rzwei");
    EXPECT_EQ(edits[0]->toolTip(), "eins\nzwei");
    EXPECT_EQ(edits[0]->accessibleDescription(), "eins\nzwei");
    ui::SetTodayForTests(QDate(2000, 3, 5));
    EXPECT_EQ(ui::Today(), QDate(2000, 3, 5));
    // The fixed date is global, so it must be taken back, or later tests would see the year 2000.
    ui::SetTodayForTests(std::nullopt);
    EXPECT_EQ(ui::Today(), QDate::currentDate());
}

TEST_F(ToolkitTest, SpinGlyphsAreBlackTrianglesNineBySix) {
    ui::SpinButton spin(window.get());
    spin.setGeometry(0, 0, 15, 25);
    spin.show();
    const QImage up = spin.upButton()->icon().pixmap(QSize(9, 6)).toImage();
    const QImage down = spin.downButton()->icon().pixmap(QSize(9, 6)).toImage();
    ASSERT_EQ(up.size(), QSize(9, 6));
    auto black = [](const QImage& image, int x, int y) {
        return image.pixelColor(x, y) == QColor(Qt::black);
    };
    // Up: the tip on top, the 7-pixel base below it; down mirrored.
    EXPECT_TRUE(black(up, 4, 1));
    EXPECT_FALSE(black(up, 3, 1));
    for (int x = 1; x <= 7; ++x) {
        EXPECT_TRUE(black(up, x, 4)) << x;
        EXPECT_TRUE(black(down, x, 1)) << x;
    }
    EXPECT_FALSE(black(up, 0, 4));
    EXPECT_TRUE(black(down, 4, 4));
    // An odd height shows whether a pixel gets lost: two halves of 12 would give only 24.
    EXPECT_EQ(spin.upButton()->height() + spin.downButton()->height(), 25);
}

TEST_F(ToolkitTest, SelectingEditSelectsOnKeyboardEntryAndFreshActivationOnly) {
    // withFlag says whether the edit gets a pointer to a fresh-showing flag at all, flag is its
    // value on arrival. The flag matters for selecting only on activation: without a pointer or
    // with true the text is selected, with false it is not.
    struct Case {
        const char* what;
        Qt::FocusReason reason;
        bool withFlag;
        bool flag;
        bool selects;
    };
    const Case cases[] = {
        {"Tab", Qt::TabFocusReason, false, false, true},
        {"from code", Qt::OtherFocusReason, false, false, true},
        {"click", Qt::MouseFocusReason, false, false, false},
        {"activation", Qt::ActiveWindowFocusReason, false, false, true},
        {"activation after a showing", Qt::ActiveWindowFocusReason, true, true, true},
        {"activation later", Qt::ActiveWindowFocusReason, true, false, false},
        {"Tab after a showing", Qt::TabFocusReason, true, true, true},
        {"click after a showing", Qt::MouseFocusReason, true, true, false},
    };
    auto* edit = new ui::SelectingEdit(QStringLiteral("1970"), window.get());
    edit->setGeometry(10, 100, 100, 25);
    edit->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The edit must lose the focus first, since setFocus on a widget that already has it sends
        // no focus event and the case would test nothing.
        edits[0]->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == edits[0]; }));
        // Removes the selection left by the previous case, which would otherwise pass for a new
        // one.
        edit->deselect();
        bool flag = c.flag;
        edit->SetFreshShowFlag(c.withFlag ? &flag : nullptr);
        edit->setFocus(c.reason);
        ASSERT_TRUE(QTest::qWaitFor([edit] { return QApplication::focusWidget() == edit; }));
        EXPECT_EQ(edit->selectedText(), c.selects ? QStringLiteral("1970") : QString());
        // A click clears the flag too, although it selects nothing. Cases without a pointer start
        // with false and pass trivially.
        EXPECT_FALSE(flag);  // every arrival ends the fresh showing
    }
}

// The negative value tells this from adding half the divisor, which suits only positive sizes:
// (-300 + 60) / 120 would give -2.
TEST_F(ToolkitTest, DesignPixelsRoundHalvesAwayFromZero) {
    EXPECT_EQ(ui::Scaled(271, 120), 271);
    EXPECT_EQ(ui::Scaled(271, 96), 217);  // 216.8
    EXPECT_EQ(ui::Scaled(3, 100), 3);     // 2.5
    EXPECT_EQ(ui::Scaled(-3, 100), -3);   // -2.5
    EXPECT_EQ(ui::Scaled(1, 144), 1);     // 1.2
}

}  // namespace
