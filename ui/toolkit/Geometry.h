#pragma once
// Frames, placement by outer window edges, and scaling from design pixels to the screen.

#include <QLabel>
#include <QPoint>
#include <QRect>
#include <QWidget>

namespace ui {

// The old dialog border: fixed size, a title bar with the system menu and the close button, no
// minimise or maximise box. Combined with Qt::Window or Qt::Dialog.
inline constexpr Qt::WindowFlags kDialogBorder =
    Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

// Outer window edges (frame included), also for a window not yet shown.
QRect OuterGeometry(const QWidget* window);
void MoveOuter(QWidget* window, QPoint topLeft);
// Left edge = main's left + main's outer width + 1.
int RightOf(const QWidget* mainWindow);

// The windows were built at 120 pixels per inch.
inline constexpr int kDesignDpi = 120;
// Design pixels at the given pixels per inch, halves rounded away from zero.
int Scaled(int designPixels, int dpi);
// The same at the widget's screen.
int Scaled(int designPixels, const QWidget* widget);

// Scales a window built in design pixels to the screen: positions, sizes and font sizes of the
// window and all its controls.
void ScaleToScreen(QWidget* window);

// Labels size themselves to their text, as the old toolkit's did: they grow where our font runs
// wider than the one the window was drawn with, and never shrink.
enum class Fit { Width, WidthAndHeight };
void FitToText(QLabel* label, Fit fit = Fit::WidthAndHeight);

}  // namespace ui
