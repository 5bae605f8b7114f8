// The README's picture of the card window: run by tools/karte-screenshots under Xvfb.
// karte_screenshots KARTE.json OUT.png

#include <QApplication>
#include <QLocale>
#include <QTest>

#include "ui/karte/KarteWindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        return 2;
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    karte::KarteWindow window;
    window.resize(1280, 800);
    window.OpenCard(QString::fromLocal8Bit(argv[1]));
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return 1;
    }
    QTest::qWait(200);  // the chart's first layout
    return window.grab().save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
