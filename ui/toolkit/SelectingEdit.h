#pragma once
// An edit field that selects its whole text when the focus comes by keyboard or from code, so
// that typing replaces it; a click places the caret instead.

#include <QLineEdit>

namespace ui {

class SelectingEdit : public QLineEdit {
  public:
    explicit SelectingEdit(QWidget* parent) : QLineEdit(parent) {}
    SelectingEdit(const QString& text, QWidget* parent) : QLineEdit(text, parent) {}

    // By default the window's activation selects too. With a flag, it selects only while the
    // flag is set (the window has just been shown); every focus arrival clears the flag.
    void SetFreshShowFlag(bool* freshShow) { freshShow_ = freshShow; }

  protected:
    void focusInEvent(QFocusEvent* event) override;

  private:
    bool* freshShow_ = nullptr;
};

}  // namespace ui
