/*
 * Sets the program up once and tells what day it is. The set-up needs the QApplication to exist
 * already, since the translator is parented to it and installed in it. The date comes from the
 * system clock unless an override is held.
 */
#include "ui/toolkit/Application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "ui/toolkit/Focus.h"
#include "ui/toolkit/Hints.h"

namespace ui {

namespace {

std::optional<QDate>& TodayOverride() {
    static std::optional<QDate> date;
    return date;
}

// Qt's own texts (the fields' edit menu, the standard buttons) in German like all others. Without
// Debian's qt6-translations-l10n they stay Qt's English.
void LoadQtTranslations() {
    // The application owns the translator and deletes it at the end; installTranslator itself
    // takes no ownership.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

}  // namespace

void InitApplication() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    QApplication::setApplicationName(QString::fromUtf8(kAppTitle));
    LoadQtTranslations();
    InstallHintLook();
    StartFocusTracking();
}

QIcon AppIcon() {
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64}) {
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

// The clock is read at each call, so a program left running past midnight gets the new day;
// setting std::nullopt brings the clock back.
QDate Today() {
    return TodayOverride().value_or(QDate::currentDate());
}

void SetTodayForTests(std::optional<QDate> date) {
    TodayOverride() = date;
}

}  // namespace ui
