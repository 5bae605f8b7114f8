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
    ++ErrorCount();
    if (ErrorSink()) {
        ErrorSink()(message);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kAppTitle), message, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void SetErrorSink(std::function<void(const QString&)> sink) {
    ErrorSink() = std::move(sink);
}

int ErrorsShown() {
    return ErrorCount();
}

}  // namespace ui
