// The speed button on its own: the order of mouse-up, flip, click and double click that the
// function bar's handlers rely on, driven by real mouse events.

#include <gtest/gtest.h>

#include <ostream>

#include <QStringList>
#include <QTest>
#include <functional>

#include "ui/Btnunit.h"

namespace {

// Records every event of the button with the down state it sees at that moment.
class Recorder {
  public:
    // The connections have no receiver object, so they last as long as the button. The recorder
    // must stay in place while the button can still emit.
    explicit Recorder(SpeedButton& button) : button_(button) {
        QObject::connect(&button, &SpeedButton::MouseUp,
                         [this](Qt::MouseButton, Qt::KeyboardModifiers, QPoint) { Note("up"); });
        QObject::connect(&button, &SpeedButton::clicked, [this] { Note("click"); });
        QObject::connect(&button, &SpeedButton::DblClick, [this] { Note("dbl"); });
    }
    QStringList events;

  private:
    // Reads the state while the signal is being handled. A toggle click from up therefore gives
    // "up:up" and then "click:down", which proves that the flip lies between the two signals.
    void Note(const char* what) {
        events << QStringLiteral("%1:%2").arg(what, button_.Down() ? "down" : "up");
    }
    SpeedButton& button_;
};

// Both points refer to a button resized to 31 x 23: x = 10 lies on it, x = 40 lies past its right
// edge.
const QPoint kInside(10, 10);
const QPoint kOutside(40, 10);

void Click(SpeedButton& b) {
    QTest::mousePress(&b, Qt::LeftButton, {}, kInside);
    QTest::mouseRelease(&b, Qt::LeftButton, {}, kInside);
}

// Qt's order for a double click: press, release, double click, release.
void DoubleClick(SpeedButton& b) {
    QTest::mousePress(&b, Qt::LeftButton, {}, kInside);
    QTest::mouseRelease(&b, Qt::LeftButton, {}, kInside);
    QTest::mouseDClick(&b, Qt::LeftButton, {}, kInside);
    QTest::mouseRelease(&b, Qt::LeftButton, {}, kInside);
}

// The release still goes to the button that was pressed, only with a position outside it, as when
// the mouse is dragged off while held.
void ReleasedOutside(SpeedButton& b) {
    QTest::mousePress(&b, Qt::LeftButton, {}, kInside);
    QTest::mouseRelease(&b, Qt::LeftButton, {}, kOutside);
}

void RightClick(SpeedButton& b) {
    QTest::mousePress(&b, Qt::RightButton, {}, kInside);
    QTest::mouseRelease(&b, Qt::RightButton, {}, kInside);
}

struct MouseCase {
    const char* name;
    bool toggle;
    bool downBefore;
    std::function<void(SpeedButton&)> act;
    // Expected records in order, each "signal:state", with the state taken when the signal
    // arrived.
    QStringList events;
    bool downAfter;
};
void PrintTo(const MouseCase& c, std::ostream* os) {
    *os << c.name;
}

class SpeedButtonMouse : public ::testing::TestWithParam<MouseCase> {};

TEST_P(SpeedButtonMouse, RaisesItsEventsInTheOldOrder) {
    const MouseCase& c = GetParam();
    SpeedButton button(nullptr);
    button.resize(31, 23);
    button.SetToggle(c.toggle);
    button.SetDown(c.downBefore);
    // Attached after the starting state is set, so that nothing from the setup can get into the
    // record.
    Recorder recorder(button);

    c.act(button);

    EXPECT_EQ(recorder.events, c.events);
    EXPECT_EQ(button.Down(), c.downAfter);
    // No sequence may leave the button held, not even one released outside or made with the right
    // button.
    EXPECT_FALSE(button.Pressed());
}

// In the double click from up, the first release gives "up:up", the flip and "click:down". The
// button is now down, so the second press raises "dbl:down", and the last release gives "up:down",
// the flip back and "click:up". Starting from down, the first click leaves the button up, so no
// "dbl" appears.
INSTANTIATE_TEST_SUITE_P(
    Sequences, SpeedButtonMouse,
    ::testing::Values(
        MouseCase{"PushButtonClick", false, false, Click, {"up:up", "click:up"}, false},
        MouseCase{
            "ToggleFlipsBetweenMouseUpAndClick", true, false, Click, {"up:up", "click:down"}, true},
        MouseCase{"ToggleReleasesWhenDown", true, true, Click, {"up:down", "click:up"}, false},
        MouseCase{"ReleasedOutsideOnlyMouseUp", true, false, ReleasedOutside, {"up:up"}, false},
        MouseCase{"RightButtonOnlyMouseUp", true, true, RightClick, {"up:down"}, true},
        MouseCase{"DoubleClickWhileUpRaisesDblClickWhenDown",
                  true,
                  false,
                  DoubleClick,
                  {"up:up", "click:down", "dbl:down", "up:down", "click:up"},
                  false},
        MouseCase{"DoubleClickWhileDownNoDblClick",
                  true,
                  true,
                  DoubleClick,
                  {"up:down", "click:up", "up:up", "click:down"},
                  true}),
    ::testing::PrintToStringParamName());

TEST(SpeedButtonFace, ShowsThePictureOfItsState) {
    SpeedButton button(nullptr);
    button.resize(31, 23);
    button.SetToggle(true);
    // The order of the members is up, disabled, pressed, down.
    const SpeedButton::Glyphs glyphs{bar_pictures::HintsUp(), bar_pictures::HintsDisabled(),
                                     bar_pictures::HintsPressed(), bar_pictures::HintsDown()};
    button.SetGlyphs(glyphs);
    // Copies of a pixmap share its cache key, so this tells which of the given pictures is shown
    // without comparing pixels.
    auto shows = [&](const QPixmap& glyph) {
        return button.CurrentGlyph().cacheKey() == glyph.cacheKey();
    };

    EXPECT_TRUE(shows(glyphs.up));
    QTest::mousePress(&button, Qt::LeftButton, {}, kInside);
    EXPECT_TRUE(shows(glyphs.pressed));
    // Dragged off the button while held: up again, and released there nothing happens.
    QTest::mouseMove(&button, kOutside);
    EXPECT_TRUE(shows(glyphs.up));
    QTest::mouseMove(&button, kInside);
    EXPECT_TRUE(shows(glyphs.pressed));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, kInside);
    EXPECT_TRUE(shows(glyphs.down));
    // Pressing a button that is down keeps the down picture.
    QTest::mousePress(&button, Qt::LeftButton, {}, kInside);
    EXPECT_TRUE(shows(glyphs.down));
    // Released outside, so there is no flip. The button is still down when it is disabled, and the
    // disabled picture must win over the down one.
    QTest::mouseRelease(&button, Qt::LeftButton, {}, kOutside);
    button.setEnabled(false);
    EXPECT_TRUE(shows(glyphs.disabled));
}

TEST(SpeedButtonFace, FallsBackToTheUpPicture) {
    SpeedButton button(nullptr);
    const QPixmap up = bar_pictures::Diskette(false);
    const QPixmap greyed = bar_pictures::Diskette(true);
    // The pressed and down pictures are left empty, so a held button has to show the up picture.
    button.SetGlyphs({up, greyed, {}, {}});
    QTest::mousePress(&button, Qt::LeftButton, {}, kInside);
    EXPECT_EQ(button.CurrentGlyph().cacheKey(), up.cacheKey());
    QTest::mouseRelease(&button, Qt::LeftButton, {}, kInside);
    button.setEnabled(false);
    EXPECT_EQ(button.CurrentGlyph().cacheKey(), greyed.cacheKey());
    // Compares the pixels, because two separately made pixmaps have different cache keys even when
    // they look the same.
    EXPECT_NE(up.toImage(), greyed.toImage());
}

}  // namespace
