#include "ui/Savnam.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Placeholder until the dialog is built.
TSaveName::TSaveName()
    : SaveNameLabel(new QLabel(this)),
      SaveNameEdit(new QLineEdit(this)),
      OkButton(new QPushButton(this)),
      CancelButton(new QPushButton(this)) {}

void TSaveName::SaveNameEditEnter() {}
void TSaveName::OkButtonClick() {}
void TSaveName::FormActivate() {}
void TSaveName::SaveNameEditKeyPress(int&) {}
void TSaveName::SaveNameEditKeyDown(int) {}
void TSaveName::CancelButtonClick() {}
void TSaveName::SaveNameEditChange() {}
