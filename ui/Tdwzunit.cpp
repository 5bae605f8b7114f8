/*
 * Each edit of an opponent field stores its number in Calc.Gegner at the field's tag, recalculates
 * and may pass the focus on; leaving the field stores the number once more and clears text that is
 * no number.
 */
#include "ui/Tdwzunit.h"

#include <cstdint>
#include <optional>

#include "engine/Narrow.h"
#include "engine/TextToInt.h"
#include "ui/Dwzext.h"
#include "ui/Dwzform.h"
#include "ui/Globals.h"
#include "ui/Toolkit.h"

namespace {

// The field's text as a whole number, if it is one.
std::optional<std::int32_t> ValueOf(const QLineEdit* field) {
    return pavona::TryTextToInt(ui::ToStd(field->text()));
}

}  // namespace

TDWZEdit::TDWZEdit(QWidget* parent, int tag) : QLineEdit(parent), tag_(tag) {
    resize(57, height());
    setMaxLength(4);
    setObjectName(QStringLiteral("Gegner%1DWZEdit").arg(tag));
    setAccessibleName(QStringLiteral("Gegner %1").arg(tag));
    connect(this, &QLineEdit::textChanged, this, ui::Handler([this] { DWZEditChange(); }));
    ui::SetExitHandler(this, [this] { DWZEditExit(); });
}

void TDWZEdit::DWZEditChange() {
    const auto value = ValueOf(this);
    std::int16_t& rating = Calc.Gegner[static_cast<std::size_t>(tag_)];
    rating = value ? pavona::CheckedNarrow<std::int16_t>(*value) : std::int16_t{0};
    // While 1850 is typed, 1, 18 and 185 count as 0, so its beginnings stay out of the
    // calculation.
    if (rating < 400) {
        rating = 0;
    }
    Recalculate();

    if (tag_ == 9 && !Form2->isVisible() && rating > 400) {
        // An exit handler runs only when another control of the same window gets the focus, so the
        // exit is run by hand before Form2 opens.
        DWZEditExit();
        Form2->OpenAtEnterPosition();
        ui::FocusTo(GegnerEdit[10]);
    }
    if (rating > 400 && tag_ < 30 && !(tag_ == 9 && !Form2->isVisible())) {
        ui::FocusTo(GegnerEdit[static_cast<std::size_t>(tag_ + 1)]);
    }
}

void TDWZEdit::DWZEditExit() {
    std::int16_t& rating = Calc.Gegner[static_cast<std::size_t>(tag_)];
    // There is no cut at 400 here: 350 counts as 0 while typed and as 350 once the field is left.
    if (const auto value = ValueOf(this)) {
        rating = pavona::CheckedNarrow<std::int16_t>(*value);
    } else {
        setText(QString());
        rating = 0;
    }
    Recalculate();
}
