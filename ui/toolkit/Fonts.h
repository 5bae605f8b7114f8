#pragma once
// The fonts the windows name, by pixel size: "System" and "MS Sans Serif" both map to one sans
// font (Liberation Sans); "System" is bold.

#include <QFont>

namespace ui {

QFont SystemFont(int pixelSize);
QFont SansFont(int pixelSize, bool bold);

}  // namespace ui
