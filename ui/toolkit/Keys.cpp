/*
 * Turns Qt key presses into the virtual key codes and characters that registered handlers expect.
 * One application-wide event filter keeps a table of handlers by control; the two registration
 * functions fill different halves of a control's entry, so they can be called in either order. For
 * one press the filter runs preview-down, down, preview-press and press, and a character set to 0
 * keeps the event from the control.
 */
#include "ui/toolkit/Keys.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>

#include "ui/toolkit/Errors.h"

namespace ui {

namespace {

// Returns 0 for a key without a code here; the key-down handlers are then skipped, but the
// character handlers still run if the key has text.
int VirtualKey(const QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return kVkReturn;
        case Qt::Key_Left:
            return kVkLeft;
        case Qt::Key_Up:
            return kVkUp;
        case Qt::Key_Right:
            return kVkRight;
        case Qt::Key_Down:
            return kVkDown;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return kVkTab;
        case Qt::Key_Backspace:
            return kVkBack;
        case Qt::Key_Escape:
            return kVkEscape;
        case Qt::Key_Delete:
            return kVkDelete;
        default:
            break;
    }
    const int key = event->key();
    // Qt's codes for these keys equal the virtual key codes; Key_A, for example, is 65.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) {
        return key;
    }
    return 0;
}

struct KeyHooks {
    KeyDownHandler previewDown;
    KeyPressHandler previewPress;
    KeyDownHandler down;
    KeyPressHandler press;
};

class KeyFilter : public QObject {
  public:
    static KeyFilter& Instance() {
        static KeyFilter* filter = new KeyFilter(qApp);
        return *filter;
    }

    KeyHooks& HooksOf(QWidget* control) {
        auto it = hooks_.find(control);
        if (it == hooks_.end()) {
            control->installEventFilter(this);
            // Drops the entry together with its control; a later widget at the same address would
            // otherwise inherit the handlers.
            connect(control, &QObject::destroyed, this,
                    [this, control] { hooks_.remove(control); });
            it = hooks_.insert(control, KeyHooks{});
        }
        // The reference holds until the table next changes, so callers fill it in before asking
        // for another control.
        return it.value();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        auto it = hooks_.find(static_cast<QWidget*>(watched));
        if (it == hooks_.end()) {
            return false;
        }
        // Handlers may move the focus and thereby run other handlers; work on a copy.
        const KeyHooks hooks = it.value();
        auto* key = static_cast<QKeyEvent*>(event);
        if (const int vk = VirtualKey(key); vk != 0) {
            if (hooks.previewDown) {
                Guarded([&] { hooks.previewDown(vk); });
            }
            if (hooks.down) {
                Guarded([&] { hooks.down(vk); });
            }
        }
        const QString text = key->text();
        if (text.isEmpty()) {
            return false;
        }
        int ch = text.at(0).unicode();
        if (hooks.previewPress) {
            Guarded([&] { hooks.previewPress(ch); });
        }
        // A preview handler that set the character to 0 also keeps it from the control's own
        // handler.
        if (ch != 0 && hooks.press) {
            Guarded([&] { hooks.press(ch); });
        }
        return ch == 0;
    }

  private:
    using QObject::QObject;
    QHash<QWidget*, KeyHooks> hooks_;
};

}  // namespace

void SetKeyPreview(QWidget* window, KeyDownHandler down, KeyPressHandler press) {
    auto& filter = KeyFilter::Instance();
    // Only where keys arrive: a key a control ignores goes on to its parents, and it must not
    // be previewed twice.
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (control->focusPolicy() == Qt::NoFocus) {
            continue;
        }
        KeyHooks& hooks = filter.HooksOf(control);
        hooks.previewDown = down;
        hooks.previewPress = press;
    }
}

void SetKeyHandlers(QWidget* control, KeyDownHandler down, KeyPressHandler press) {
    KeyHooks& hooks = KeyFilter::Instance().HooksOf(control);
    hooks.down = std::move(down);
    hooks.press = std::move(press);
}

}  // namespace ui
