/*
 * Builds a window of 21 opponent fields, tags 10 to 30, and moves the focus between them by key.
 * FormCreate enters the fields in the shared table GegnerEdit, whose places 1 to 9 the main window
 * fills, so focus can cross between the two windows. It has to run before a key is handled, since
 * FormKeyDown finds its targets through that table. Both opening methods place the window against
 * Form1, which must exist by then.
 */
#include "ui/Dwzext.h"

#include <QApplication>
#include <QGroupBox>

#include "ui/Dwzform.h"
#include "ui/Globals.h"
#include "ui/Tdwzunit.h"
#include "ui/Toolkit.h"

TForm2::TForm2()
    : QWidget(nullptr, Qt::Window | ui::kDialogBorder),
      ExtGegnerGroupBox(new QGroupBox(QStringLiteral("Weitere Gegner"), this)) {
    setObjectName(QStringLiteral("Form2"));
    ui::SetCaption(this, QString());
    setFont(ui::SystemFont(16));
    // Shown beside the main window without taking the focus from it; the focus moves here only
    // where a field or key sends it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(273, 290);
    move(415, 377);

    ExtGegnerGroupBox->setObjectName(QStringLiteral("ExtGegnerGroupBox"));
    ExtGegnerGroupBox->setAccessibleName(ExtGegnerGroupBox->title());
    ExtGegnerGroupBox->setGeometry(1, 3, 272, 285);
    // Numbered along the rows, unlike the main window: tag 17 gives row 2, column 1 and so the
    // position 100, 103.
    for (int tag = 10; tag <= 30; ++tag) {
        const int row = (tag - 10) / 3;
        const int column = (tag - 10) % 3;
        auto* field = new TDWZEdit(ExtGegnerGroupBox, tag);
        field->setGeometry(10 + 90 * column, 33 + 35 * row, 71, 25);
        field->setMaxLength(4);
        field->setFont(ui::SansFont(15, true));
        GegnerDWZEdit[static_cast<std::size_t>(tag)] = field;
    }
    for (int tag = 10; tag < 30; ++tag) {
        setTabOrder(GegnerDWZEdit[static_cast<std::size_t>(tag)],
                    GegnerDWZEdit[static_cast<std::size_t>(tag + 1)]);
    }

    // The size is fixed after scaling; fixed earlier, it would hold the window at its design size.
    ui::ScaleToScreen(this);
    setFixedSize(size());
}

void TForm2::OpenAtEnterPosition() {
    ui::MoveOuter(this, QPoint(ui::RightOf(Form1), ui::OuterGeometry(Form1).top() + 52));
    show();
}

void TForm2::OpenBottomAligned() {
    // Where the platform activates a window when it is shown, the active one stays active.
    QWidget* active = isVisible() ? nullptr : QApplication::activeWindow();
    show();
    if (active != nullptr && active != this) {
        active->activateWindow();
    }
    // The outer height enters the position: a main window at top 100, 360 high, puts a window 310
    // high at top 150.
    const QRect main = ui::OuterGeometry(Form1);
    ui::MoveOuter(this, QPoint(ui::RightOf(Form1),
                               main.top() + main.height() - ui::OuterGeometry(this).height()));
}

void TForm2::FormCreate() {
    for (int tag = 10; tag <= 30; ++tag) {
        GegnerEdit[static_cast<std::size_t>(tag)] = GegnerDWZEdit[static_cast<std::size_t>(tag)];
    }
    for (int tag = 10; tag <= 30; ++tag) {
        ui::SetKeyHandlers(
            GegnerDWZEdit[static_cast<std::size_t>(tag)], [this](int key) { FormKeyDown(key); },
            [this](int& key) { FormKeyPress(key); });
    }
}

void TForm2::FormKeyDown(int key) {
    const auto* focused = qobject_cast<const TDWZEdit*>(focusWidget());
    if (focused == nullptr) {
        return;
    }
    const int t = focused->Tag();
    auto focusTo = [](int tag) { ui::FocusTo(GegnerEdit[static_cast<std::size_t>(tag)]); };
    switch (key) {
        case ui::kVkReturn:
            if (t < 30) {
                focusTo(t + 1);
            }
            break;
        case ui::kVkRight:
            // Tags divisible by 3 form the right column, those with remainder 1 the left one.
            if (t % 3 != 0) {
                focusTo(t + 1);
            }
            break;
        case ui::kVkLeft:
            if (t % 3 != 1) {
                focusTo(t - 1);
            } else if (t == 10) {
                // The first three rows lead back to the main window's right column, 7 to 9; from
                // 19 down, Left does nothing.
                focusTo(7);
            } else if (t == 13) {
                focusTo(8);
            } else if (t == 16) {
                focusTo(9);
            }
            break;
        case ui::kVkUp:
            if (t > 12) {
                focusTo(t - 3);
            }
            break;
        case ui::kVkDown:
            if (t < 28) {
                focusTo(t + 3);
            }
            break;
        default:
            break;
    }
}

void TForm2::FormKeyPress(int& key) {
    if (key == ui::kVkReturn) {
        key = 0;
    }
}
