// The yardstick of tools/measure-start: a bare Qt 6 window of the main window's size, shown as
// the program shows its own, holding one line of text in the program's font (the least a window
// with text loads: the font machinery). With --empty it holds nothing at all.

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
    const bool empty = argc > 1 && std::strcmp(argv[1], "--empty") == 0;
    QApplication app(argc, argv);
    QWidget window;
    window.resize(271, 338);
    if (!empty) {
        auto* label = new QLabel(QStringLiteral("alte DWZ"), &window);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(15);
        font.setBold(true);
        label->setFont(font);
        label->move(8, 10);
    }
    window.show();
    return QApplication::exec();
}
