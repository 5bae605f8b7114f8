/*
 * Decides, by the reason for the focus, whether a field selects its whole text.
 */
#include "ui/toolkit/SelectingEdit.h"

#include <QFocusEvent>

namespace ui {

void SelectingEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    bool select = reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason;
    if (freshShow_ != nullptr) {
        // Read before the flag is cleared below, so a later activation does not select again.
        if (reason == Qt::ActiveWindowFocusReason) {
            select = *freshShow_;
        }
        *freshShow_ = false;
    }
    if (select) {
        selectAll();
    }
}

}  // namespace ui
