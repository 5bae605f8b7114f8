#include "ui/toolkit/Fonts.h"

#include <QString>

namespace ui {

QFont SansFont(int pixelSize, bool bold) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QFont SystemFont(int pixelSize) {
    // The Windows "System" font was bold.
    return SansFont(pixelSize, true);
}

}  // namespace ui
