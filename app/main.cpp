#include <QApplication>

#include "ui/Dwzform.h"
#include "ui/Globals.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pavona 2"));
    AppWindows windows;
    Form1->show();
    return QApplication::exec();
}
