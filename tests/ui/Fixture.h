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
// The default locale is German (tests/ui/main.cpp).

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <ostream>
#include <string>

#include "ui/Dwzext.h"
#include "ui/Dwzform.h"
#include "ui/Globals.h"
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

    // Each character as one key into the focused control; a focus move between two keys (also
    // into another window) takes effect before the next key.
    static void Type(const QString& text) {
        for (const QChar ch : text) {
            Settle();
            if (ch.unicode() < 128) {
                QTest::keyClicks(QApplication::focusWidget(), QString(ch));
            } else {  // umlauts and the like: a key without a code of its own
                QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown,
                                    QString(ch), Qt::NoModifier);
            }
        }
        Settle();
    }

    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Settle();
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        Settle();
    }

    static QWidget* Focused() { return QApplication::focusWidget(); }
    static QString FocusedName() {
        return Focused() != nullptr ? Focused()->objectName() : QStringLiteral("(none)");
    }

    // Lets pending window activations arrive.
    static void Settle() { QCoreApplication::processEvents(); }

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
