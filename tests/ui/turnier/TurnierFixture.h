#pragma once
// TurnierTest: the tournament window created as pavona-turnier creates it, from a command
// line, in a fresh temporary directory that is also where QSettings writes the recent files and
// where the rating lists' database is looked for.
// Error-box messages are recorded in `errors` instead of shown. Run(...) runs
// pavona-auswertung on the same files for comparison.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPdfWriter>
#include <QProcess>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/turnier/Start.h"
#include "ui/toolkit/Errors.h"
#include "ui/turnier/PlayerTableModel.h"
#include "ui/turnier/Report.h"

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

class TurnierTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        oldDir_ = QDir::currentPath();
        QDir::setCurrent(dir.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        // The rating lists' database, for the window and pavona-auswertung alike: none unless a
        // test imports one; never the user's.
        oldDataHome_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dir.path().toUtf8());
        ui::SetErrorSink([this](const QString& message) { errors.push_back(message); });
    }

    void TearDown() override {
        window.reset();
        ui::SetErrorSink(nullptr);
        QDir::setCurrent(oldDir_);
        qputenv("XDG_DATA_HOME", oldDataHome_);
    }

    static QString Docs(const char* name) {
        return QStringLiteral(PAVONA_DOCS "/") + QString::fromUtf8(name);
    }
    static QString Trf() { return Docs("stadtmeisterschaft-2026.trf"); }
    static QString Players() { return Docs("stadtmeisterschaft-2026-spieler.csv"); }

    // Starts the program's window with these arguments and waits until it is shown.
    void Start(const QStringList& arguments) {
        std::vector<std::string> args;
        for (const QString& a : arguments) {
            args.push_back(QFile::encodeName(a).toStdString());
        }
        window = turnier::CreateWindow(turnier::ParseStart(args));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // pavona-auswertung's standard output for these arguments; its status must be 0.
    static QByteArray Run(const QStringList& arguments) {
        QProcess process;
        process.start(QStringLiteral(PAVONA_AUSWERTUNG), arguments);
        EXPECT_TRUE(process.waitForFinished(20000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return process.readAllStandardOutput();
    }

    QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    void Write(const QString& path, const QByteArray& bytes) const {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Runs start, which may open a message box; once one is up, its button is pressed. Returns
    // whether a box came (one that comes when none is wanted is answered all the same).
    static bool AnswerBox(const std::function<void()>& start, QMessageBox::StandardButton button) {
        bool came = false;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (QTest::qWaitFor(
                    [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
                    2000)) {
                came = true;
                qobject_cast<QMessageBox*>(QApplication::activeModalWidget())
                    ->button(button)
                    ->click();
            }
        });
        timer.start(0);
        start();
        return came;
    }

    // The report of the open tournament as a PDF (QPdfWriter), printed on 5 October 2026 at
    // 18:00, read back page by page with poppler's pdftotext; no-break spaces as spaces.
    QStringList ReportPages(bool pagePerPlayer = false) const {
        const QString path = Path("bericht.pdf");
        {
            QPdfWriter writer(path);
            turnier::PrintReport(writer, window->session(), *window->model(), pagePerPlayer,
                                 QDateTime(QDate(2026, 10, 5), QTime(18, 0)));
        }
        QProcess text;
        text.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), path, QStringLiteral("-")});
        EXPECT_TRUE(text.waitForFinished(20000));
        QString all = QString::fromUtf8(text.readAllStandardOutput()).replace(QChar(0xA0), ' ');
        // The font's ligatures ("Diﬀ") as letters.
        for (const auto& [ligature, letters] :
             {std::pair(u'\uFB00', "ff"), std::pair(u'\uFB01', "fi"), std::pair(u'\uFB02', "fl"),
              std::pair(u'\uFB03', "ffi"), std::pair(u'\uFB04', "ffl")}) {
            all.replace(QChar(ligature), QString::fromLatin1(letters));
        }
        QStringList pages = all.split(QChar('\f'));
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) {
            pages.removeLast();
        }
        return pages;
    }

    turnier::PlayerTableModel& Model() const { return *window->model(); }
    QString Cell(int row, int column) const { return Model().Text(row, column); }
    int RowOf(const QString& name) const {
        for (int row = 0; row < Model().rowCount(); ++row) {
            if (Cell(row, turnier::PlayerTableModel::Name) == name) {
                return row;
            }
        }
        return -1;
    }

    QTemporaryDir dir;
    QStringList errors;
    std::unique_ptr<turnier::TurnierWindow> window;

  private:
    QString oldDir_;
    QByteArray oldDataHome_;
};
