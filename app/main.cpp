/*
 * Reads the command line twice, before and after QApplication exists, and then opens the main
 * window. The first pass only answers or refuses; the second fills the options that are acted on.
 * The settings directory and the database path are applied before AppWindows is built, and the
 * result of Qt's event loop becomes the exit status.
 */
#include <QApplication>
#include <QFile>
#include <iostream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Start.h"
#include "engine/Errors.h"
#include "ui/Dwzform.h"
#include "ui/Globals.h"
#include "ui/SucheListen.h"
#include "ui/Toolkit.h"

int main(int argc, char** argv) {
    using namespace pavona::app;
    // --help, --version and a call Pavona2 refuses answer before Qt looks for a display.
    try {
        const Options early = ParseOptions({argv + 1, argv + argc});
        if (early.help) {
            std::cout << HelpText();
            return 0;
        }
        if (early.version) {
            std::cout << VersionText();
            return 0;
        }
        RejectUnknownBeforeQt(early);
    } catch (const pavona::Error& e) {
        return CommandLineError(e.what());
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(ui::kAppTitle));
    // Qt has taken its own options out; what is left must be ours.
    Options options;
    try {
        // Drops the program name and turns Qt's text back into file name bytes, the form argv had
        // in the first pass.
        std::vector<std::string> args;
        for (const QString& arg : QApplication::arguments().mid(1)) {
            args.push_back(QFile::encodeName(arg).toStdString());
        }
        options = ParseOptions(args);
        RejectUnknown(options);
    } catch (const pavona::Error& e) {
        return CommandLineError(e.what());
    }
    if (options.settingsDir && !ChooseSettingsDir(*options.settingsDir)) {
        return 2;
    }
    if (options.database) {
        SetRatingListPath(QFile::decodeName(options.database->c_str()));
    }

    QApplication::setWindowIcon(ui::AppIcon());
    QApplication::setDesktopFileName(QStringLiteral("de.pavona.Pavona"));
    // Declared after app, so it is destroyed before it when main returns.
    AppWindows windows;
    Form1->show();
    return QApplication::exec();
}
