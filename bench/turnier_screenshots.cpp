// The README's pictures of the tournament window: run by tools/turnier-screenshots under Xvfb.
// turnier_screenshots TURNIER.trf SPIELER.csv OUTDIR
// turnier_screenshots --pdf TURNIER.trf SPIELER.csv OUT.pdf: the report of those files.
// turnier_screenshots --open OUTDIR NAME: the generated 500-player open (25 players without an
// index) as it opens on the screen Xvfb gives, saved as NAME.png, and two pages of its report.

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QPrintPreviewDialog>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <cstdio>

#include "app/turnier/Start.h"
#include "tests/ui/turnier/GeneratedOpen.h"
#include "ui/turnier/PlayerTableModel.h"

// Chooses one of three runs by the first argument and gets its window from turnier::CreateWindow
// in each of them. "--pdf" writes the report without showing the window, "--open" shows and grabs
// a generated tournament, and otherwise the two files named are opened and pictured state by
// state. Only this last run ends in exec(), because its dialogs are grabbed and closed by timers.
// Exit code 2 means a wrong number of arguments, 1 a window that was not exposed.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 4 && argc != 5) {
        return 2;
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTranslator qtTexts;
    // Qt's own texts, such as standard buttons, come from this catalogue; without it they stay
    // English.
    if (qtTexts.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtTexts);
    }
    if (QByteArray(argv[1]) == "--pdf" && argc == 5) {
        turnier::StartOptions options;
        options.trf = argv[2];
        options.players = argv[3];
        const auto window = turnier::CreateWindow(options);
        window->WritePdf(QString::fromLocal8Bit(argv[4]));
        return 0;
    }
    if (QByteArray(argv[1]) == "--open") {
        // Holds just the generated input. Declared before the window, so it is deleted after it.
        QTemporaryDir dir;
        const QString out = QString::fromLocal8Bit(argv[2]);
        const QString trf = dir.filePath(QStringLiteral("generiertes-open.trf"));
        const QString csv = dir.filePath(QStringLiteral("generiertes-open.csv"));
        turnier_test::WriteGeneratedOpen(trf, csv, {.someWithoutIndex = true});
        turnier::StartOptions options;
        options.trf = trf.toStdString();
        options.players = csv.toStdString();
        const auto window = turnier::CreateWindow(options);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) {
            return 1;
        }
        QTest::qWait(300);
        const QRect frame = window->frameGeometry();
        std::printf("Fenster %dx%d, Mindestbreite %d\n", frame.width(), frame.height(),
                    window->minimumSizeHint().width());
        window->grab().save(out + '/' + QString::fromLocal8Bit(argv[3]) + ".png");
        window->WritePdf(out + QStringLiteral("/generiertes-open.pdf"));
        return 0;
    }
    const QString out = QString::fromLocal8Bit(argv[3]);
    turnier::StartOptions options;
    options.trf = argv[1];
    options.players = argv[2];
    const auto window = turnier::CreateWindow(options);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) {
        return 1;
    }
    const auto choose = [&](int row) {
        auto* sorted = qobject_cast<QSortFilterProxyModel*>(window->table()->model());
        // The row counts from 0 in the source model, so choose(4) takes its fifth row wherever
        // sorting has put it; the view needs the proxy's index.
        window->table()->setCurrentIndex(
            sorted->mapFromSource(window->model()->index(row, turnier::PlayerTableModel::Name)));
        QTest::qWait(200);
    };
    choose(4);
    window->grab().save(out + QStringLiteral("/turnier.png"));
    choose(13);
    window->grab().save(out + QStringLiteral("/turnier-neuer-spieler.png"));
    window->pagePerPlayerAction()->setChecked(true);
    window->WritePdf(out + QStringLiteral("/turnier-bericht.pdf"));
    // Armed before the preview opens: a modal dialog holds up the lines after it, but its event
    // loop still delivers timers.
    QTimer::singleShot(1500, [&] {
        if (auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
            preview->grab().save(out + QStringLiteral("/turnier-vorschau.png"));
            preview->reject();
        }
    });
    // On the same thread this runs at once, not later from exec().
    QMetaObject::invokeMethod(window.get(), [&] {
        for (QAction* action : window->findChildren<QAction*>()) {
            // Found by its caption, ampersand and ellipsis included, so a new menu text must be
            // entered here too.
            if (action->text() == QStringLiteral("Druck&vorschau …")) {
                action->trigger();
            }
        }
    });
    // The dialog before a tournament report is written.
    QTimer::singleShot(2500, [&] {
        // Again armed before trigger(), which a modal dialog would keep from returning.
        QTimer::singleShot(500, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                dialog->grab().save(out + QStringLiteral("/turnier-meldung.png"));
                dialog->reject();
            }
        });
        window->findChild<QAction*>(QStringLiteral("ReportAction"))->trigger();
    });
    // The message is grabbed at about 2500 + 500 = 3000 ms, which leaves a second before the end.
    QTimer::singleShot(4000, &app, &QApplication::quit);
    return QApplication::exec();
}
