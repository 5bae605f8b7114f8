// The window tests' program: one QApplication for all tests, headless unless told otherwise.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

#include "ui/Toolkit.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(ui::kAppTitle));
    // The display follows the regional settings; the tests expect German ones.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
