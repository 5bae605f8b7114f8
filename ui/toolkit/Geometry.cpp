#include "ui/toolkit/Geometry.h"

#include <QFont>
#include <algorithm>

namespace ui {

namespace {

// The frame a window manager puts around our windows, learnt from a shown window.
QMargins& KnownFrame() {
    static QMargins frame;
    return frame;
}

}  // namespace

QRect OuterGeometry(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    if (frame != client) {
        KnownFrame() = QMargins(client.left() - frame.left(), client.top() - frame.top(),
                                frame.right() - client.right(), frame.bottom() - client.bottom());
        return frame;
    }
    // No frame known for this window: assume the one our other windows got.
    const QMargins& m = KnownFrame();
    if (window->isVisible()) {  // just shown, not yet framed
        return client.marginsAdded(m);
    }
    // Never shown: Qt keeps the outer top-left that move() was given.
    return QRect(client.topLeft(), client.size().grownBy(m));
}

void MoveOuter(QWidget* window, QPoint topLeft) {
    // Just shown, the window manager has not framed it yet and Qt would place the client area
    // where the frame belongs: place the client area inside the frame it is going to get.
    const QMargins& frame = KnownFrame();
    if (window->isVisible() && window->frameGeometry() == window->geometry() && !frame.isNull()) {
        window->setGeometry(
            QRect(topLeft + QPoint(frame.left(), frame.top()), window->geometry().size()));
        return;
    }
    // Otherwise move() places the outer edges; before the first show Qt asks the window
    // manager for the same (north-west gravity).
    window->move(topLeft);
}

int RightOf(const QWidget* mainWindow) {
    const QRect outer = OuterGeometry(mainWindow);
    return outer.left() + outer.width() + 1;
}

int Scaled(int designPixels, int dpi) {
    const long long product = static_cast<long long>(designPixels) * dpi;
    const long long half = kDesignDpi / 2;
    return static_cast<int>(product >= 0 ? (product + half) / kDesignDpi
                                         : -((-product + half) / kDesignDpi));
}

int Scaled(int designPixels, const QWidget* widget) {
    return Scaled(designPixels, widget->logicalDpiY());
}

void ScaleToScreen(QWidget* window) {
    const int dpi = window->logicalDpiY();
    if (dpi == kDesignDpi || dpi <= 0) {
        return;
    }
    auto scaleFont = [dpi](QWidget* widget) {
        if (widget->testAttribute(Qt::WA_SetFont) && widget->font().pixelSize() > 0) {
            QFont font = widget->font();
            font.setPixelSize(std::max(1, Scaled(font.pixelSize(), dpi)));
            widget->setFont(font);
        }
    };
    for (QWidget* control : window->findChildren<QWidget*>()) {
        const QRect g = control->geometry();
        control->setGeometry(Scaled(g.left(), dpi), Scaled(g.top(), dpi), Scaled(g.width(), dpi),
                             Scaled(g.height(), dpi));
        scaleFont(control);
    }
    scaleFont(window);
    const QSize size(Scaled(window->width(), dpi), Scaled(window->height(), dpi));
    if (window->minimumSize() == window->maximumSize()) {
        window->setFixedSize(size);
    } else {
        window->resize(size);
    }
}

void FitToText(QLabel* label, Fit fit) {
    const QSize hint = label->sizeHint();
    label->resize(
        std::max(label->width(), hint.width()),
        fit == Fit::WidthAndHeight ? std::max(label->height(), hint.height()) : label->height());
}

}  // namespace ui
