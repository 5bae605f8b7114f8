#pragma once
// The function bar: game store, clear all ("AC"), hints on or off, About box.

#include <QAbstractButton>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include "ui/toolkit/SpeedButton.h"

// The old toolkit's speed button, for the tests and windows that name it unqualified.
using ui::SpeedButton;

// The pictures of the bar's buttons, 16 × 16.
namespace bar_pictures {
QPixmap Diskette(bool greyed);
QPixmap HintsUp();
QPixmap HintsDisabled();
QPixmap HintsPressed();
QPixmap HintsDown();
}  // namespace bar_pictures

class TSchalterForm : public QWidget {
    Q_OBJECT
  public:
    TSchalterForm();

    SpeedButton* SpeedButton1;  // game store
    SpeedButton* SpeedButton2;  // "AC"
    SpeedButton* SpeedButton3;  // hints on or off
    SpeedButton* SpeedButton5;  // "i"

    // The bar's own hint switch, kept equal to the main window's; buttons 1, 2 and 5 follow it.
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool on);

    void SpeedButton1Click();
    void SpeedButton2MouseUp();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton3DblClick();
    void SpeedButton5Click();

    // The About box's text, lines joined by line breaks.
    static QString AboutText();

  private:
    bool showHint_ = true;
};
