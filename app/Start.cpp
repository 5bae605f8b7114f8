/*
 * Resolves, prepares and hands over the settings directory at start, in that order, so the windows
 * never get one that failed its checks.
 */
#include "app/Start.h"

#include <QFile>
#include <iostream>

#include "app/Options.h"
#include "engine/Errors.h"
#include "ui/Globals.h"
#include "ui/Toolkit.h"

namespace pavona::app {

bool ChooseSettingsDir(const std::string& value) {
    try {
        const std::string dir = SettingsDirFor(value);
        PrepareSettingsDir(dir, value == kUserConfigDir);
        SetSettingsDir(QFile::decodeName(dir.c_str()));
        return true;
    } catch (const Error& e) {
        // Its status is not needed here: the caller learns of the failure from the false returned
        // below.
        CommandLineError(e.what());
        // Started from the menu, nobody reads standard error.
        ui::InitApplication();
        ui::ShowError(QString::fromUtf8(e.what()));
        return false;
    }
}

// Returns the status so that a caller can print and leave in one statement.
int CommandLineError(const std::string& message) {
    std::cerr << "Pavona2: " << message << '\n';
    return 2;
}

}  // namespace pavona::app
