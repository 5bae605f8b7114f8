#pragma once
// Hints: shown after the mouse rests 800 ms on a control, in the old yellow.

#include <QString>
#include <QWidget>
#include <functional>

namespace ui {

// The hint delay and colours, program-wide; InitApplication does it once.
void InstallHintLook();

// The hint of a control: a carriage return starts a new line. Also its accessible description.
void SetHint(QWidget* control, const QString& hint);
// The window's hint switch: while it says off, no control of the window shows a hint.
void SetHintSwitch(QWidget* window, std::function<bool()> on);

}  // namespace ui
