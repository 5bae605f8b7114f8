#include <QApplication>

#include "ui/Dwzform.h"
#include "ui/Globals.h"
#include "ui/Toolkit.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(ui::kAppTitle));
    AppWindows windows;
    Form1->show();
    return QApplication::exec();
}
