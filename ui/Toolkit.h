#pragma once
// What the old window toolkit did for the program and Qt does differently: the error box at the
// edge of every handler, exit processing on focus moves within a window, placement by outer
// window edges, scaling by the screen's pixels per inch, fonts, exact captions and today's date.

#include <QDate>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Errors.h"

class QToolButton;

namespace ui {

// The name of the running program; the error box's title.
inline constexpr const char* kAppTitle = "Pavona 2";

// Texts cross into the engine and the settings file as UTF-8.
inline std::string ToStd(const QString& text) {
    return text.toStdString();
}
inline QString FromStd(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The program-wide set-up both the program and the tests go through once: the hint look and
// delay, the application title. Called by AppWindows.
void InitApplication();

// Shows an error's message in the error box. Tests install a sink that records it instead.
void ShowError(const QString& message);
void SetErrorSink(std::function<void(const QString&)> sink);

// Runs a handler; an error it does not catch abandons it and is shown in the error box.
template <class F>
void Guarded(F&& handler) {
    try {
        std::forward<F>(handler)();
    } catch (const pavona::Error& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
}

// Wraps a handler for connect(): the slot runs it under Guarded.
template <class F>
auto Handler(F handler) {
    return [handler = std::move(handler)](auto&&...) { Guarded(handler); };
}

// The control's exit processing: runs when its window passes the focus from it to another of
// its own controls (also later, after the focus has been in another window meanwhile).
void SetExitHandler(QWidget* control, std::function<void()> handler);

// While suspended (the windows being destroyed), focus moves run no exit processing.
void SuspendExitProcessing(bool suspended);

// Key handlers in the old toolkit's order. Key-down handlers get the virtual key code (kVk...);
// character handlers get the character and may set it to 0, which swallows it (the control never
// sees the key then). The window's preview handlers run before the control's own. Arrow keys and
// other keys still reach the control that had the focus when they were pressed.
inline constexpr int kVkReturn = 13;
inline constexpr int kVkLeft = 37;
inline constexpr int kVkUp = 38;
inline constexpr int kVkRight = 39;
inline constexpr int kVkDown = 40;
using KeyDownHandler = std::function<void(int key)>;
using KeyPressHandler = std::function<void(int& key)>;
// Registers the window's preview handlers on every control of the window that exists now.
void SetKeyPreview(QWidget* window, KeyDownHandler down, KeyPressHandler press);
// The control's own handlers (either may be empty).
void SetKeyHandlers(QWidget* control, KeyDownHandler down, KeyPressHandler press);

// The hint of a control: a carriage return starts a new line. Also its accessible description.
void SetHint(QWidget* control, const QString& hint);
// The window's hint switch: while it says off, no control of the window shows a hint.
void SetHintSwitch(QWidget* window, std::function<bool()> on);

// Focus to the control; when it lies in another window, that window becomes the active one.
// In a hidden window the control becomes the one focused when the window is shown.
void FocusTo(QWidget* control);

// Outer window edges (frame included), also for a window not yet shown.
QRect OuterGeometry(const QWidget* window);
void MoveOuter(QWidget* window, QPoint topLeft);
// Left edge = main's left + main's outer width + 1.
int RightOf(const QWidget* mainWindow);

// Scales a window built in design pixels (120 pixels per inch) to the screen:
// positions, sizes and font sizes of the window and all its controls.
void ScaleToScreen(QWidget* window);

// The fonts the windows name, by pixel size: "System" and "MS Sans Serif" both map to one sans
// font (Liberation Sans); "System" is bold.
QFont SystemFont(int pixelSize);
QFont SansFont(int pixelSize, bool bold);

// Sets the caption exactly as given; Qt adds nothing to it, and an empty caption stays empty.
void SetCaption(QWidget* window, const QString& caption);

// Today's date from the system clock; tests may fix it.
QDate Today();
void SetTodayForTests(std::optional<QDate> date);

// The spin button: up and down arrows that step when pressed and repeat while held (first after
// 400 ms, then every 100 ms), and never take the focus.
class SpinButton : public QWidget {
    Q_OBJECT
  public:
    explicit SpinButton(QWidget* parent);
    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

  signals:
    void upClick();
    void downClick();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Step(QToolButton* arrow);

    QToolButton* up_;
    QToolButton* down_;
    bool pressing_ = false;                  // a mouse press on an arrow is being handled
    QToolButton* steppedAtPress_ = nullptr;  // the arrow whose press has stepped
};

}  // namespace ui
