#include "ui/Savnam.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/Globals.h"
#include "ui/Toolkit.h"

namespace {

constexpr int kNameLength = 255;

// The name field: selects its whole text when the focus comes by keyboard or activation (a
// click places the caret instead), and hands Enter to the dialog.
class NameEdit : public ui::SelectingEdit {
  public:
    explicit NameEdit(TSaveName* dialog) : ui::SelectingEdit(dialog), dialog_(dialog) {}

  protected:
    void focusInEvent(QFocusEvent* event) override {
        ui::SelectingEdit::focusInEvent(event);
        dialog_->SaveNameEditEnter();
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            int key = ui::kVkReturn;
            dialog_->SaveNameEditKeyDown(key);
            dialog_->SaveNameEditKeyPress(key);
            if (key == 0) {
                event->accept();
                return;
            }
        }
        QLineEdit::keyPressEvent(event);
    }

  private:
    TSaveName* dialog_;
};

}  // namespace

QString AsSpeicherName(const QString& text) {
    QString name = text.left(kNameLength);
    if (!name.isEmpty() && name.back().isHighSurrogate()) {
        name.chop(1);
    }
    return name;
}

TSaveName::TSaveName()
    : SaveNameLabel(new QLabel(QStringLiteral("Name :"), this)),
      SaveNameEdit(new NameEdit(this)),
      OkButton(new QPushButton(QStringLiteral("OK"), this)),
      CancelButton(new QPushButton(QStringLiteral("Cancel"), this)) {
    setWindowFlags(Qt::Dialog | ui::kDialogBorder);
    setModal(true);
    ui::SetCaption(this, QStringLiteral("Speichern"));
    setFont(ui::SystemFont(16));

    SaveNameLabel->setObjectName(QStringLiteral("SaveNameLabel"));
    SaveNameEdit->setObjectName(QStringLiteral("SaveNameEdit"));
    OkButton->setObjectName(QStringLiteral("OkButton"));
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    SaveNameLabel->setGeometry(10, 10, 68, 25);
    SaveNameEdit->setGeometry(10, 40, 181, 30);
    OkButton->setGeometry(16, 79, 65, 32);
    CancelButton->setGeometry(120, 80, 71, 31);
    // Enter belongs to the name field; neither button answers to it.
    for (QPushButton* button : {OkButton, CancelButton}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    setTabOrder(SaveNameEdit, OkButton);
    setTabOrder(OkButton, CancelButton);

    setFixedSize(203, 116);
    ui::ScaleToScreen(this);

    connect(SaveNameEdit, &QLineEdit::textChanged, this,
            ui::Handler([this] { SaveNameEditChange(); }));
    connect(OkButton, &QPushButton::clicked, this, ui::Handler([this] {
                OkButtonClick();
                done(kOk);
            }));
    connect(CancelButton, &QPushButton::clicked, this, ui::Handler([this] {
                CancelButtonClick();
                done(kCancel);
            }));
}

void TSaveName::SaveNameEditEnter() {
    SpeicherName = AsSpeicherName(SaveNameEdit->text());
}

void TSaveName::OkButtonClick() {
    SpeicherName = AsSpeicherName(SaveNameEdit->text());
}

void TSaveName::FormActivate() {
    SaveNameEdit->setFocus(Qt::ActiveWindowFocusReason);
    SaveNameEdit->selectAll();
}

void TSaveName::SaveNameEditKeyPress(int& key) {
    if (key == ui::kVkReturn) {
        key = 0;
    }
}

void TSaveName::SaveNameEditKeyDown(int key) {
    if (key == ui::kVkReturn) {
        OkButton->click();
        setResult(kOk);
    }
}

void TSaveName::CancelButtonClick() {
    SaveNameEdit->clear();
}

// A lone first character becomes a capital; the change this causes finds it capital already.
void TSaveName::SaveNameEditChange() {
    const QString text = SaveNameEdit->text();
    if (text.toUcs4().size() != 1) {
        return;
    }
    const QString upper = text.toUpper();
    // A letter without a single capital (ß) stays as it is.
    if (upper.toUcs4().size() == 1 && upper != text) {
        SaveNameEdit->setText(upper);
    }
    // The caret goes behind the character, also when nothing was converted (the character
    // left over in front of it after an erase).
    SaveNameEdit->setCursorPosition(static_cast<int>(SaveNameEdit->text().size()));
}

void TSaveName::reject() {
    done(kCancel);
}

bool TSaveName::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        ui::Guarded([this] { FormActivate(); });
    }
    return QDialog::event(event);
}

// Escape does nothing here.
void TSaveName::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
