#include "ui/toolkit/SpinButton.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

#include "ui/toolkit/Errors.h"

namespace ui {

namespace {

QIcon ArrowGlyph(bool up) {
    // 9 x 6 pixels, a black triangle 7 pixels wide at its base.
    QPixmap glyph(9, 6);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setPen(Qt::black);
    for (int row = 0; row < 4; ++row) {  // row 0 is the base
        const int y = up ? 4 - row : 1 + row;
        painter.drawLine(1 + row, y, 7 - row, y);
    }
    painter.end();
    return QIcon(glyph);
}

}  // namespace

SpinButton::SpinButton(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    setFocusPolicy(Qt::NoFocus);
    for (QToolButton* button : {up_, down_}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
        button->setAutoRepeatDelay(400);
        button->setAutoRepeatInterval(100);
        button->setIconSize(QSize(9, 6));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    up_->setIcon(ArrowGlyph(true));
    down_->setIcon(ArrowGlyph(false));
    for (QToolButton* arrow : {up_, down_}) {
        arrow->installEventFilter(this);
        // The press steps at once; Qt's own click would come only at the release.
        connect(arrow, &QToolButton::pressed, this, [this, arrow] {
            if (pressing_) {
                pressing_ = false;
                steppedAtPress_ = arrow;
                Step(arrow);
            }
        });
        connect(arrow, &QToolButton::clicked, this, [this, arrow] {
            if (arrow->isDown()) {  // a repeat while held
                Step(arrow);
            } else if (steppedAtPress_ == arrow) {  // the release of a press that has stepped
                steppedAtPress_ = nullptr;
            } else {  // a click not made with the mouse (a screen reader's press)
                Step(arrow);
            }
        });
    }
}

bool SpinButton::eventFilter(QObject* watched, QEvent* event) {
    auto* arrow = qobject_cast<QToolButton*>(watched);
    if (arrow == nullptr) {
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonPress ||
        (event->type() == QEvent::MouseButtonDblClick && !arrow->isDown())) {
        pressing_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        steppedAtPress_ = nullptr;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        pressing_ = false;
        // Released off the arrow or after the hold ended: no click follows.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (!arrow->isDown() || !arrow->rect().contains(at)) {
            steppedAtPress_ = nullptr;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SpinButton::Step(QToolButton* arrow) {
    // An error box takes the mouse: the hold ends, and nothing steps behind the box.
    if (QApplication::activeModalWidget() != nullptr) {
        arrow->setDown(false);
        return;
    }
    const int errors = ErrorsShown();
    if (arrow == up_) {
        emit upClick();
    } else {
        emit downClick();
    }
    if (ErrorsShown() != errors) {
        arrow->setDown(false);
    }
}

void SpinButton::resizeEvent(QResizeEvent*) {
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    down_->setGeometry(0, half, width(), height() - half);
}

}  // namespace ui
