#pragma once
// The save-name dialog: asks the name of a new store entry.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// A text as SpeicherName holds it: its first 255 characters.
QString AsSpeicherName(const QString& text);

class TSaveName : public QDialog {
    Q_OBJECT
  public:
    // The dialog's results: OK or Enter, "Cancel" or the frame's close.
    static constexpr int kOk = 1;
    static constexpr int kCancel = 2;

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

    // Closing through the frame gives "Cancel"'s result.
    void reject() override;

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
