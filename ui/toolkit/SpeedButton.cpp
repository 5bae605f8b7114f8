#include "ui/toolkit/SpeedButton.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolTip>

namespace ui {

SpeedButton::SpeedButton(QWidget* parent) : QAbstractButton(parent) {
    // A speed button never takes the focus; the window's focused control keeps it.
    setFocusPolicy(Qt::NoFocus);
}

void SpeedButton::SetHint(const QString& hint) {
    setToolTip(hint);
}

bool SpeedButton::Down() const {
    return isCheckable() && isChecked();
}

void SpeedButton::SetDown(bool down) {
    if (isCheckable()) {
        setChecked(down);
        update();
    }
}

void SpeedButton::SetToggle(bool toggle) {
    setCheckable(toggle);
}

void SpeedButton::SetGlyphs(const Glyphs& glyphs) {
    glyphs_ = glyphs;
    update();
}

const QPixmap& SpeedButton::CurrentGlyph() const {
    const QPixmap* glyph = &glyphs_.up;
    if (!isEnabled()) {
        glyph = &glyphs_.disabled;
    } else if (Down()) {
        glyph = &glyphs_.down;
    } else if (Pressed()) {
        glyph = &glyphs_.pressed;
    }
    return glyph->isNull() ? glyphs_.up : *glyph;
}

bool SpeedButton::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && !showHint_) {
        QToolTip::hideText();
        event->accept();
        return true;
    }
    return QAbstractButton::event(event);
}

void SpeedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool sunken = Down() || Pressed();

    QStyleOptionButton option;
    option.initFrom(this);
    option.state |= sunken ? QStyle::State_Sunken : QStyle::State_Raised;
    if (Down()) {
        option.state |= QStyle::State_On;
    }
    // No focus frame: the button never has the focus.
    option.state &= ~QStyle::State_HasFocus;
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);

    // The face moves by one pixel while the button is sunken, as the old button did.
    const QRect face = rect().translated(sunken ? QPoint(1, 1) : QPoint());
    const QPixmap& glyph = CurrentGlyph();
    if (!glyph.isNull()) {
        const QSize size = glyph.deviceIndependentSize().toSize();
        QRect target(QPoint(), size);
        target.moveCenter(face.center());
        painter.drawPixmap(target.topLeft(), glyph);
    }
    if (!text().isEmpty()) {
        painter.setFont(font());
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                       QPalette::ButtonText));
        painter.drawText(face, Qt::AlignCenter, text());
    }
}

void SpeedButton::BeginPress(const QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragging_ = true;
        over_ = true;
        update();
    }
}

void SpeedButton::mousePressEvent(QMouseEvent* event) {
    // Accepted for every mouse button, so that its release comes back here.
    event->accept();
    BeginPress(event);
}

void SpeedButton::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (dragging_) {
        const bool over = rect().contains(event->position().toPoint());
        if (over != over_) {
            over_ = over;
            update();
        }
    }
}

void SpeedButton::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    const QPoint pos = event->position().toPoint();
    emit MouseUp(event->button(), event->modifiers(), pos);
    if (event->button() != Qt::LeftButton || !dragging_) {
        return;
    }
    dragging_ = false;
    over_ = false;
    update();
    if (!rect().contains(pos)) {
        return;
    }
    if (isCheckable()) {
        SetDown(!Down());
    }
    emit clicked(Down());
}

// Qt delivers a double click as press, release, double click, release: the double click stands
// for the second press.
void SpeedButton::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton && Down()) {
        emit DblClick();
    }
    BeginPress(event);
}

}  // namespace ui
