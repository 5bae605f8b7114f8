#pragma once
// The function bar: game store, clear all ("AC"), hints on or off, About box.

#include <QAbstractButton>
#include <QWidget>

// The old toolkit's speed button: a flat button with a picture or caption, an optional toggle
// state, its own hint and the mouse sequence the handlers rely on.
class SpeedButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit SpeedButton(QWidget* parent);

    QString Hint() const { return toolTip(); }
    void SetHint(const QString& hint);
    bool Down() const;
    void SetDown(bool down);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TSchalterForm : public QWidget {
    Q_OBJECT
public:
    TSchalterForm();

    SpeedButton* SpeedButton1;
    SpeedButton* SpeedButton2;
    SpeedButton* SpeedButton3;
    SpeedButton* SpeedButton5;

    // The bar's own hint switch, kept equal to the main window's.
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool on);

    void SpeedButton1Click();
    void SpeedButton2MouseUp();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton3DblClick();
    void SpeedButton5Click();

private:
    bool showHint_ = true;
};
