#pragma once
// Exit processing on focus moves within a window, and focus moves from code.

#include <QWidget>
#include <functional>

namespace ui {

// Starts watching the focus; InitApplication does it once.
void StartFocusTracking();

// The control's exit processing: runs when its window passes the focus from it to another of
// its own controls (also later, after the focus has been in another window meanwhile).
void SetExitHandler(QWidget* control, std::function<void()> handler);

// While suspended (the windows being destroyed), focus moves run no exit processing.
void SuspendExitProcessing(bool suspended);

// Focus to the control; when it lies in another window, that window becomes the active one.
// In a hidden window the control becomes the one focused when the window is shown.
void FocusTo(QWidget* control);

}  // namespace ui
