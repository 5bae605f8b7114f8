#include "ui/Daten.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

// Placeholder until the store window is built.
TForm3::TForm3()
    : ListBox1(new QListWidget(this)),
      Button1(new QPushButton(this)),
      Button2(new QPushButton(this)),
      Button3(new QPushButton(this)),
      Button5(new QPushButton(this)),
      LoeschenButton(new QPushButton(this)),
      Image1(new QLabel(this)),
      Timer1(new QTimer(this)) {}

void TForm3::Open() {}
void TForm3::ShowPicture() {}
void TForm3::Button1Click() {}
void TForm3::Button2Click() {}
void TForm3::Button3Click() {}
void TForm3::LoeschenButtonClick() {}
void TForm3::Timer1Timer() {}
