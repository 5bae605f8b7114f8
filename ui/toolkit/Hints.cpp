/*
 * Tunes tooltips in two ways: an application-wide style and palette set their delay and colours,
 * and an event filter per window asks a callback, each time a tip is due, whether it may appear.
 */
#include "ui/toolkit/Hints.h"

#include <QApplication>
#include <QEvent>
#include <QProxyStyle>
#include <QToolTip>

namespace ui {

namespace {

class HintFilter : public QObject {
  public:
    HintFilter(QObject* parent, std::function<bool()> on) : QObject(parent), on_(std::move(on)) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ToolTip && !on_()) {
            // Also takes down a tip that is still up; returning true then keeps the event from the
            // control.
            QToolTip::hideText();
            return true;
        }
        return false;
    }

  private:
    std::function<bool()> on_;
};

class HintDelayStyle : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ToolTip_WakeUpDelay) {
            return 800;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

void InstallHintLook() {
    // QApplication takes ownership of the style.
    QApplication::setStyle(new HintDelayStyle);
    QPalette tips = QToolTip::palette();
    tips.setColor(QPalette::ToolTipBase, QColor(255, 255, 128));
    tips.setColor(QPalette::ToolTipText, Qt::black);
    tips.setColor(QPalette::Window, QColor(255, 255, 128));
    tips.setColor(QPalette::WindowText, Qt::black);
    QToolTip::setPalette(tips);
}

void SetHint(QWidget* control, const QString& hint) {
    QString lines = hint;
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    control->setToolTip(lines);
    control->setAccessibleDescription(lines);
}

void SetHintSwitch(QWidget* window, std::function<bool()> on) {
    auto* filter = new HintFilter(window, std::move(on));
    window->installEventFilter(filter);
    // A tooltip event goes first to the control under the mouse, so the controls need the filter
    // as well as the window; those created after this call are not covered.
    for (QWidget* control : window->findChildren<QWidget*>()) {
        control->installEventFilter(filter);
    }
}

}  // namespace ui
