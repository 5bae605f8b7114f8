#pragma once
// The spin button: up and down arrows that step when pressed and repeat while held (first after
// 400 ms, then every 100 ms), and never take the focus.

#include <QWidget>

class QToolButton;

namespace ui {

class SpinButton : public QWidget {
    Q_OBJECT
  public:
    explicit SpinButton(QWidget* parent);
    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

  signals:
    void upClick();
    void downClick();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Step(QToolButton* arrow);

    QToolButton* up_;
    QToolButton* down_;
    bool pressing_ = false;                  // a mouse press on an arrow is being handled
    QToolButton* steppedAtPress_ = nullptr;  // the arrow whose press has stepped
};

}  // namespace ui
