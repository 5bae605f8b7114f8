#pragma once
// WindowTest: the program's six windows, created as the program creates them, in a fresh
// temporary directory (the current directory during the test, so Pavona2.ini lands there).
//
// Use:
//   TEST_F(WindowTest, Something) {            // Form1 is shown and active, focus in DwzAltEdit
//       Type("1650");                          // keys into QApplication::focusWidget()
//       Key(Qt::Key_Return);
//       EXPECT_EQ(Focused(), GegnerEdit[2]);
//       EXPECT_TRUE(errors.empty());           // error-box messages, recorded instead of shown
//   }
// Before the windows exist: derive a fixture and set `today` or call WriteIni() in its
// constructor, or set `startWindows = false` and call Start() yourself in the test.
// EndProgram() closes the main window as the user does (settings written) and destroys the
// windows; Start() again is a second run in the same directory.
// Field(n) is opponent field n; Type()/TypeIntoFocus() type as a keyboard does; AnswerModal()
// answers a modal window from inside its own event loop. Wait for conditions with
// ASSERT_TRUE(QTest::qWaitFor(...)), never with QtTest's check macros: inside GoogleTest a
// failing QTRY_VERIFY returns from the test and counts as passed.
// The default locale is German (tests/ui/main.cpp).

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "tests/engine/StateHelpers.h"
#include "ui/Dwzext.h"
#include "ui/Dwzform.h"
#include "ui/Globals.h"
#include "ui/Savnam.h"
#include "ui/Tdwzunit.h"
#include "ui/Toolkit.h"

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// A key's name for failure messages.
inline std::string KeyName(Qt::Key key) {
    const std::unique_ptr<char[]> name(QTest::toString(key));
    return name ? std::string(name.get()) : std::to_string(key);
}

// Opponent field n, 1..30.
inline TDWZEdit* Field(int n) {
    return GegnerEdit[static_cast<std::size_t>(n)];
}

// Lets pending events (window activations, focus moves) arrive.
inline void Settle() {
    QCoreApplication::processEvents();
}

// Each character as one key into the focused control, as a keyboard sends it: a letter beyond
// ASCII comes with the key code of its capital. A focus move between two keys (also into
// another window) takes effect before the next key.
inline void TypeIntoFocus(const QString& text) {
    for (const QChar ch : text) {
        Settle();
        QWidget* control = QApplication::focusWidget();
        if (ch.unicode() < 0x80) {
            QTest::keyClick(control, ch.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Click, control, Qt::Key(ch.toUpper().unicode()), QString(ch),
                                Qt::NoModifier);
        }
    }
    Settle();
}

inline void PressInFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Settle();
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    Settle();
}

// Runs `start`, which shows a modal window and waits in its event loop. Once a modal window
// of type W is up (and `ready` holds for it, if given), `answer` runs inside that loop and must
// close it. A window that does not come up within `timeoutMs`, or that is still open after
// the answer (it is closed then), fails the test; so does a start that returns without one,
// unless `mustComeUp` is false. Returns whether the window came up.
template <class W = QWidget>
bool AnswerModal(const std::function<void()>& start, const std::function<void(W*)>& answer,
                 const std::function<bool(W*)>& ready = nullptr, bool mustComeUp = true,
                 int timeoutMs = 5000) {
    bool fired = false;
    bool shown = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        fired = true;
        QPointer<W> window;
        const bool up = QTest::qWaitFor(
            [&] {
                window = qobject_cast<W*>(QApplication::activeModalWidget());
                return window && window->isVisible() && (!ready || ready(window));
            },
            timeoutMs);
        if (!up) {
            ADD_FAILURE() << "no modal window came up";
            return;
        }
        shown = true;
        answer(window);
        if (window && window->isVisible()) {
            ADD_FAILURE() << "the modal window is still open after the answer";
            if (auto* dialog = qobject_cast<QDialog*>(window.data())) {
                dialog->reject();
            } else {
                window->close();
            }
        }
    });
    timer.start(0);
    start();
    if (!fired && mustComeUp) {
        ADD_FAILURE() << "no modal window came up";
    }
    return shown;
}

// The save-name dialog: `answer` runs once it is up with the focus in its name field. A start
// that does not open it (its inputs refused) is no failure; the result says whether it came.
inline bool WithNameDialog(const std::function<void()>& start,
                           const std::function<void()>& answer) {
    return AnswerModal<QDialog>(
        start, [&](QDialog*) { answer(); },
        [](QDialog* dialog) {
            return dialog == SaveName && QApplication::focusWidget() == SaveName->SaveNameEdit;
        },
        false);
}

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        oldDir_ = QDir::currentPath();
        QDir::setCurrent(dir.path());
        ui::SetErrorSink([this](const QString& message) { errors.push_back(message); });
        ui::SetTodayForTests(today);
        if (startWindows) {
            Start();
        }
    }

    void TearDown() override {
        windows.reset();
        ui::SetErrorSink(nullptr);
        ui::SetTodayForTests(std::nullopt);
        QDir::setCurrent(oldDir_);
    }

    // Creates the windows, shows the main window and waits until it is active with the focus
    // in the old-rating field.
    void Start() {
        windows = std::make_unique<AppWindows>();
        Form1->show();
        Form1->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
        ASSERT_TRUE(QTest::qWaitFor([] { return Focused() == Form1->DwzAltEdit; }));
    }

    // Closes the main window as the user does, then the windows go.
    void EndProgram() {
        Form1->close();
        windows.reset();
    }

    static void Type(const QString& text) { TypeIntoFocus(text); }
    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        PressInFocus(key, modifiers);
    }

    static QWidget* Focused() { return QApplication::focusWidget(); }
    static QString FocusedName() {
        return Focused() != nullptr ? Focused()->objectName() : QStringLiteral("(none)");
    }

    QString IniPath() const { return dir.filePath(QStringLiteral("Pavona2.ini")); }
    void WriteIni(const QByteArray& text) const {
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QString ReadIni() const {
        QFile file(IniPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir dir;
    QDate today{2026, 12, 22};
    bool startWindows = true;
    QStringList errors;  // also usable as a std::vector (push_back, size, empty, [])
    std::unique_ptr<AppWindows> windows;

  private:
    QString oldDir_;
};
