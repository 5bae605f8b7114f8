#pragma once
// Window captions exactly as given.

#include <QString>
#include <QWidget>

namespace ui {

// Sets the caption exactly as given; Qt adds nothing to it, and an empty caption stays empty.
void SetCaption(QWidget* window, const QString& caption);

}  // namespace ui
