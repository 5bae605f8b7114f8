// pavona-karte: a player's card, in the window "Pavona Spielerkarte" or on the command line.
#include <iostream>
#include <string_view>
#include <vector>

#include "app/karte/Program.h"

#ifdef PAVONA_KARTE_WINDOW
#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "ui/karte/KarteWindow.h"
#include "ui/toolkit/Application.h"
#endif

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
#ifdef PAVONA_KARTE_WINDOW
    // Any long option asks for the command line; otherwise the window, with Qt's own options
    // and at most a card file.
    if (pavona::karte::WantsCommandLine(arguments)) {
        return pavona::karte::Main(arguments, std::cout, std::cerr);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pavona Spielerkarte"));
    QApplication::setWindowIcon(ui::AppIcon());
    QApplication::setDesktopFileName(QStringLiteral("de.pavona.Karte"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtTexts);
    }
    const QStringList rest = QApplication::arguments().mid(1);
    if (rest.size() > 1) {
        std::cerr << "pavona-karte: nur eine Kartendatei; pavona-karte --help zeigt die "
                     "Befehlszeile\n";
        return 2;
    }
    karte::KarteWindow window;
    if (!rest.isEmpty()) {
        window.OpenCard(rest.front());
    }
    window.show();
    return QApplication::exec();
#else
    return pavona::karte::Main(arguments, std::cout, std::cerr);
#endif
}
