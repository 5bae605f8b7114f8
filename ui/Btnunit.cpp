#include "ui/Btnunit.h"

// Placeholder until the function bar is built.
SpeedButton::SpeedButton(QWidget* parent) : QAbstractButton(parent) {}
void SpeedButton::SetHint(const QString& hint) { setToolTip(hint); }
bool SpeedButton::Down() const { return isChecked(); }
void SpeedButton::SetDown(bool down) { setChecked(down); }
void SpeedButton::paintEvent(QPaintEvent*) {}

TSchalterForm::TSchalterForm()
    : SpeedButton1(new SpeedButton(this)),
      SpeedButton2(new SpeedButton(this)),
      SpeedButton3(new SpeedButton(this)),
      SpeedButton5(new SpeedButton(this)) {}

void TSchalterForm::SetShowHint(bool on) { showHint_ = on; }
void TSchalterForm::SpeedButton1Click() {}
void TSchalterForm::SpeedButton2MouseUp() {}
void TSchalterForm::SpeedButton2Click() {}
void TSchalterForm::SpeedButton3Click() {}
void TSchalterForm::SpeedButton3DblClick() {}
void TSchalterForm::SpeedButton5Click() {}
