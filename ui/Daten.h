#pragma once
// The game store window ("Speicher"): named sets of inputs kept in section "Daten".

#include <QPixmap>
#include <QSize>
#include <QString>
#include <QWidget>
#include <optional>

#include "engine/Errors.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

// Load, replace or delete with no name selected.
class ListIndexError : public pavona::Error {
  public:
    ListIndexError();
};

class TForm3 : public QWidget {
    Q_OBJECT
  public:
    TForm3();

    QListWidget* ListBox1;
    QPushButton* Button1;  // "Laden"
    QPushButton* Button2;  // "Speichern"
    QPushButton* Button3;  // "Ersetzen"
    QPushButton* Button5;  // "OK", always disabled
    QPushButton* LoeschenButton;
    QLabel* Image1;
    QTimer* Timer1;

    // Placed beside the main window, shown, the list filled from the file (the function bar's
    // store button).
    void Open();
    // The hidden picture in place of the list for one tick of Timer1 (the function bar's
    // double click).
    void ShowPicture();

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void LoeschenButtonClick();
    void Timer1Timer();

    // The selected name, if any.
    std::optional<QString> SelectedName() const;

  private:
    void AddName(const QString& name);
    bool IsListed(const QString& name) const;
    void SelectNone();
};

// The picture shown in place of the list, drawn for the given size (design size 120 x 157).
QPixmap DrawStorePicture(QSize size);
