#include "ui/Unit4.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Placeholder until the dialog is built.
TEKoDialog::TEKoDialog()
    : Label1(new QLabel(this)),
      GebTagEdit(new QLineEdit(this)),
      Punkt1(new QLabel(this)),
      GebMonatEdit(new QLineEdit(this)),
      Punkt2(new QLabel(this)),
      GebJahrEdit(new QLineEdit(this)),
      Label2(new QLabel(this)),
      EKoMaxDatum(new QLabel(this)),
      Label3(new QLabel(this)),
      TIndexEdit(new QLineEdit(this)),
      Label4(new QLabel(this)),
      Button1(new QPushButton(this)),
      Button2(new QPushButton(this)) {}

void TEKoDialog::FormCreate() {}
void TEKoDialog::GebTagEditChange() {}
void TEKoDialog::GebMonatEditChange() {}
void TEKoDialog::GebJahrEditChange() {}
void TEKoDialog::TIndexEditChange() {}
void TEKoDialog::Button1Click() {}
void TEKoDialog::Button2Click() {}
