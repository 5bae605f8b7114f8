// pavona-turnier: the tournament evaluation in a window.
#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <algorithm>
#include <iostream>

#include "app/turnier/Start.h"
#include "engine/Errors.h"
#include "ui/toolkit/Application.h"

namespace {

std::vector<std::string> Arguments(const QStringList& arguments) {
    std::vector<std::string> args;
    for (const QString& arg : arguments.mid(1)) {
        args.push_back(QFile::encodeName(arg).toStdString());
    }
    return args;
}

}  // namespace

int main(int argc, char** argv) {
    // --help and --version answer before Qt looks for a display.
    try {
        const turnier::StartOptions early = turnier::ParseStart({argv + 1, argv + argc});
        if (early.help) {
            std::cout << turnier::StartHelp();
            return 0;
        }
        if (early.version) {
            std::cout << turnier::StartVersion();
            return 0;
        }
    } catch (const pavona::Error& e) {
        // Qt's own options (-platform, -display …) take one dash; they are taken out below and
        // the rest decided then. Without one the refusal needs no display.
        const bool qtOption = std::any_of(argv + 1, argv + argc, [](const char* arg) {
            return arg[0] == '-' && arg[1] != '-' && arg[1] != '\0';
        });
        if (!qtOption) {
            std::cerr << "pavona-turnier: " << e.what() << '\n';
            return 2;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pavona Turnierauswertung"));
    QApplication::setWindowIcon(ui::AppIcon());
    QApplication::setDesktopFileName(QStringLiteral("de.pavona.Turnier"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Qt's own texts (print dialog, context menus) in German.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtTexts);
    }
    turnier::StartOptions options;
    try {
        options = turnier::ParseStart(Arguments(QApplication::arguments()));
    } catch (const pavona::Error& e) {
        std::cerr << "pavona-turnier: " << e.what() << '\n';
        return 2;
    }
    const auto window = turnier::CreateWindow(options);
    window->show();
    return QApplication::exec();
}
