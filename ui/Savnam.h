#pragma once
// The save-name dialog: asks the name of a new store entry.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TSaveName : public QDialog {
    Q_OBJECT
public:
    TSaveName();

    QLabel* SaveNameLabel;
    QLineEdit* SaveNameEdit;
    QPushButton* OkButton;
    QPushButton* CancelButton;

    void SaveNameEditEnter();
    void OkButtonClick();
    void FormActivate();
    void SaveNameEditKeyPress(int& key);
    void SaveNameEditKeyDown(int key);
    void CancelButtonClick();
    void SaveNameEditChange();
};
