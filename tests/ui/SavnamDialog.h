#pragma once
// Answering the modal save-name dialog from a test: the answer runs inside the dialog's own
// event loop once the dialog is up with the focus in its name field.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>

#include "ui/Globals.h"
#include "ui/Savnam.h"

// Runs `start`, which may open the dialog modally, and answers the dialog with `answer`.
// Returns whether the dialog came up; an answer that leaves it open fails the test.
inline bool WithNameDialog(const std::function<void()>& start,
                           const std::function<void()>& answer) {
    bool shown = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const bool up = QTest::qWaitFor([] {
            return SaveName->isVisible() && QApplication::activeModalWidget() == SaveName &&
                   QApplication::focusWidget() == SaveName->SaveNameEdit;
        });
        if (!up) {
            ADD_FAILURE() << "the name dialog did not come up with the focus in its field";
        } else {
            shown = true;
            answer();
        }
        if (SaveName->isVisible()) {
            ADD_FAILURE() << "the name dialog is still open";
            SaveName->done(TSaveName::kCancel);
        }
    });
    timer.start(0);
    start();
    return shown;
}

// Types into the focused control, as a user's keys go; letters beyond ASCII too.
inline void TypeIntoFocus(const QString& text) {
    for (const QChar ch : text) {
        QWidget* control = QApplication::focusWidget();
        if (ch.unicode() < 0x80) {
            QTest::keyClick(control, ch.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Click, control, Qt::Key(ch.toUpper().unicode()), QString(ch),
                                Qt::NoModifier);
        }
    }
}

inline void PressInFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}
