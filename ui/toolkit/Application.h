#pragma once
// The program-wide set-up and today's date.

#include <QDate>
#include <QIcon>
#include <optional>

namespace ui {

// The name of the running program; the error box's title.
inline constexpr const char* kAppTitle = "Pavona 2";

// The program-wide set-up both the program and the tests go through once: the hint look and
// delay, the application title, the focus tracking. Called by AppWindows.
void InitApplication();

// The program's icon from its resources (:/icons/16.png to 64.png). Title bars and task lists
// want small sizes; the larger ones would only cost memory at start.
QIcon AppIcon();

// Today's date from the system clock; tests may fix it.
QDate Today();
void SetTodayForTests(std::optional<QDate> date);

}  // namespace ui
