#pragma once
// Key handlers in the old toolkit's order. Key-down handlers get the virtual key code (kVk...);
// character handlers get the character and may set it to 0, which swallows it (the control never
// sees the key then). The window's preview handlers run before the control's own. Arrow keys and
// other keys still reach the control that had the focus when they were pressed.

#include <QWidget>
#include <functional>

namespace ui {

inline constexpr int kVkBack = 8;
inline constexpr int kVkTab = 9;
inline constexpr int kVkReturn = 13;
inline constexpr int kVkEscape = 27;
inline constexpr int kVkLeft = 37;
inline constexpr int kVkUp = 38;
inline constexpr int kVkRight = 39;
inline constexpr int kVkDown = 40;
inline constexpr int kVkDelete = 46;

using KeyDownHandler = std::function<void(int key)>;
using KeyPressHandler = std::function<void(int& key)>;
// Registers the window's preview handlers on every control of the window that exists now.
void SetKeyPreview(QWidget* window, KeyDownHandler down, KeyPressHandler press);
// The control's own handlers (either may be empty).
void SetKeyHandlers(QWidget* control, KeyDownHandler down, KeyPressHandler press);

}  // namespace ui
