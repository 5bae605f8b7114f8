#pragma once
// The opponent rating field: turns its text into Gegner[Tag], evaluates, shows the results and
// moves the focus on once a rating above 400 stands in it.

#include <QLineEdit>

class TDWZEdit : public QLineEdit {
    Q_OBJECT
  public:
    TDWZEdit(QWidget* parent, int tag);

    int Tag() const { return tag_; }

    void DWZEditChange();
    void DWZEditExit();

  private:
    int tag_;
};
