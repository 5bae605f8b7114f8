/*
 * Counts each error, then passes it to the installed sink or, without one, shows it in a modal
 * box. The count and the sink are shared by the whole program.
 */
#include "ui/toolkit/Errors.h"

#include <QApplication>
#include <QMessageBox>

#include "ui/toolkit/Application.h"

namespace ui {

namespace {

std::function<void(const QString&)>& ErrorSink() {
    static std::function<void(const QString&)> sink;
    return sink;
}

int& ErrorCount() {
    static int count = 0;
    return count;
}

}  // namespace

void ShowError(const QString& message) {
    // Counted before delivery, so errors taken by a sink show in ErrorsShown() too.
    ++ErrorCount();
    if (ErrorSink()) {
        ErrorSink()(message);
        return;
    }
    // The running program's name: Pavona 2 sets it to kAppTitle, the tournament window its own.
    const QString title = QApplication::applicationName().isEmpty()
                              ? QString::fromUtf8(kAppTitle)
                              : QApplication::applicationName();
    QMessageBox box(QMessageBox::Critical, title, message, QMessageBox::Ok,
                    QApplication::activeWindow());
    // Blocks until the user closes the box; only then does the caller go on.
    box.exec();
}

// An empty function brings the box back.
void SetErrorSink(std::function<void(const QString&)> sink) {
    ErrorSink() = std::move(sink);
}

int ErrorsShown() {
    return ErrorCount();
}

}  // namespace ui
