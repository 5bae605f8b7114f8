// The program's start with a chosen settings directory: the windows keep their settings there
// across starts, and the start directory's file stays as it was.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/Start.h"
#include "ui/Dwzform.h"
#include "ui/Globals.h"
#include "ui/Toolkit.h"

namespace {

// These values differ from the defaults checked below (position 120, 124 and Lifes 0), so a start
// that read this file by mistake would show it at once.
const QByteArray kStartDirIni =
    "[Position]\r\nLeft=300\r\nTop=200\r\n[Version 1.71]\r\nLifes=41\r\n";

// A file that cannot be opened gives a marker text, so a comparison fails with a readable message
// and is not mistaken for an empty file.
QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

class MenuStartTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("start")));
        // The working directory belongs to the whole process, so it is kept here and put back in
        // TearDown for the tests that follow.
        oldCwd_ = QDir::currentPath();
        QDir::setCurrent(StartDirPath());
        WriteFile(StartDirPath() + QStringLiteral("/Pavona2.ini"), kStartDirIni);
        const char* old = std::getenv("XDG_CONFIG_HOME");
        // Copied, because the setenv below may invalidate the pointer from getenv. An unset
        // variable stays nullopt, distinct from one set to an empty text.
        oldXdg_ = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("XDG_CONFIG_HOME", QFile::encodeName(ConfigHome()).constData(), 1);
        // The sink holds a pointer to this fixture, so TearDown must remove it before the fixture
        // is destroyed.
        ui::SetErrorSink([this](const QString& message) { errors_ << message; });
    }

    // The windows go first, while the settings directory and the error sink still stand. The old
    // working directory is restored before dir_ removes the directory that the process was in.
    void TearDown() override {
        windows_.reset();
        SetSettingsDir(QString());
        ui::SetErrorSink(nullptr);
        oldXdg_ ? ::setenv("XDG_CONFIG_HOME", oldXdg_->c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
        QDir::setCurrent(oldCwd_);
    }

    QString StartDirPath() const { return dir_.filePath(QStringLiteral("start")); }
    QString ConfigHome() const { return dir_.filePath(QStringLiteral("config")); }
    QString MenuIni() const { return ConfigHome() + QStringLiteral("/pavona/Pavona2.ini"); }

    static void WriteFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // One run as the menu starts it: the option, the windows, the main window closed.
    void RunFromMenu(const std::function<void()>& whileOpen) {
        // The directory must be chosen before the windows are built, or they would start with
        // settings from elsewhere.
        ASSERT_TRUE(pavona::app::ChooseSettingsDir("xdg"));
        windows_ = std::make_unique<AppWindows>();
        Form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
        whileOpen();
        // Closing and then destroying the windows completes the run, so the tests read the
        // settings file only after this function returns.
        Form1->close();
        windows_.reset();
    }

    QTemporaryDir dir_;
    QString oldCwd_;
    std::optional<std::string> oldXdg_;
    QStringList errors_;
    std::unique_ptr<AppWindows> windows_;
};

TEST_F(MenuStartTest, FromTheMenuTheSettingsLiveInTheConfigDirectoryAcrossStarts) {
    RunFromMenu([] {
        // A fresh file: the defaults, not the start directory's values.
        EXPECT_EQ(Calc.Lifes, 0);
        EXPECT_EQ(Form1->pos(), QPoint(120, 124));
        Form1->move(250, 180);
    });
    const QByteArray first = Read(MenuIni());
    // Lifes was 0 while the windows were open and is stored as 1; the second start reads 1 and
    // leaves 2.
    EXPECT_TRUE(first.contains("Lifes=1\r\n")) << first.toStdString();
    EXPECT_TRUE(first.contains("Dir=" + QFile::encodeName(StartDirPath()) + "\r\n"))
        << first.toStdString();

    RunFromMenu([] {
        EXPECT_EQ(Calc.Lifes, 1);
        EXPECT_EQ(Form1->pos(), QPoint(250, 180));
    });
    EXPECT_TRUE(Read(MenuIni()).contains("Lifes=2\r\n"));

    EXPECT_EQ(Read(StartDirPath() + QStringLiteral("/Pavona2.ini")), kStartDirIni);
    // The listing also catches any additional file written into the start directory, which the
    // comparison of contents would miss.
    EXPECT_EQ(QDir(StartDirPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Pavona2.ini")});
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
}

TEST_F(MenuStartTest, AnUnusableDirectoryIsReportedOnStandardErrorAndInTheBox) {
    // The parent of this path is a regular file, so creating the directory fails whatever the
    // user's permissions are.
    const QString below = StartDirPath() + QStringLiteral("/Pavona2.ini/pavona");
    const std::string message = "Das Einstellungsverzeichnis „" +
                                QFile::encodeName(below).toStdString() +
                                "“ lässt sich nicht anlegen.";
    ::testing::internal::CaptureStderr();
    const bool chosen = pavona::app::ChooseSettingsDir(QFile::encodeName(below).toStdString());
    const std::string stderrText = ::testing::internal::GetCapturedStderr();

    EXPECT_FALSE(chosen);
    EXPECT_EQ(stderrText, "Pavona2: " + message + "\n");
    // The box gets the bare message; only standard error carries the program name in front.
    EXPECT_EQ(errors_, QStringList{QString::fromStdString(message)});
    EXPECT_EQ(Read(StartDirPath() + QStringLiteral("/Pavona2.ini")), kStartDirIni);
}

}  // namespace
