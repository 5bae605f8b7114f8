#include "ui/toolkit/Application.h"

#include <QApplication>

#include "ui/toolkit/Focus.h"
#include "ui/toolkit/Hints.h"

namespace ui {

namespace {

std::optional<QDate>& TodayOverride() {
    static std::optional<QDate> date;
    return date;
}

}  // namespace

void InitApplication() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    QApplication::setApplicationName(QString::fromUtf8(kAppTitle));
    InstallHintLook();
    StartFocusTracking();
}

QDate Today() {
    return TodayOverride().value_or(QDate::currentDate());
}

void SetTodayForTests(std::optional<QDate> date) {
    TodayOverride() = date;
}

}  // namespace ui
