#pragma once

#include <QAbstractButton>
#include <QPixmap>
#include <QPoint>

namespace ui {

// The old toolkit's speed button: a flat button with a picture or caption, an optional toggle
// state, its own hint switch and the mouse sequence the handlers rely on:
// - releasing the left button over the button: MouseUp, then the flip (toggle), then clicked;
// - releasing it outside, or releasing any other button: MouseUp only;
// - a double click: the first click, then DblClick (only while down), then a second click.
class SpeedButton : public QAbstractButton {
    Q_OBJECT
  public:
    explicit SpeedButton(QWidget* parent);

    QString Hint() const { return toolTip(); }
    void SetHint(const QString& hint);
    bool Down() const;
    void SetDown(bool down);

    // A toggle that may be released again (all up allowed).
    void SetToggle(bool toggle);

    // The hint shows only while ShowHint is on; with ParentShowHint the window sets it.
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool on) { showHint_ = on; }
    bool ParentShowHint() const { return parentShowHint_; }
    void SetParentShowHint(bool on) { parentShowHint_ = on; }

    // The faces by state; an empty picture falls back to the up picture.
    struct Glyphs {
        QPixmap up;
        QPixmap disabled;
        QPixmap pressed;  // while the mouse holds the button, not yet down
        QPixmap down;
    };
    void SetGlyphs(const Glyphs& glyphs);
    // The picture drawn in the button's present state.
    const QPixmap& CurrentGlyph() const;
    // The mouse holds the button and is over it.
    bool Pressed() const { return dragging_ && over_; }

  signals:
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void DblClick();

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void BeginPress(const QMouseEvent* event);

    bool showHint_ = true;
    bool parentShowHint_ = true;
    bool dragging_ = false;
    bool over_ = false;
    Glyphs glyphs_;
};

}  // namespace ui
