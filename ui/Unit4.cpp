#include "ui/Unit4.h"

#include <QComboBox>
#include <QDate>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "engine/Classic.h"
#include "engine/Narrow.h"
#include "engine/RuleSet.h"
#include "engine/TextToInt.h"
#include "ui/Dwzform.h"
#include "ui/Globals.h"
#include "ui/Tdwzunit.h"
#include "ui/Toolkit.h"

namespace {

// A field that selects its whole text when the focus is moved into it by Tab or by the
// program, so that typing replaces the old value; a mouse click places the cursor instead.
// When the dialog comes back to the front the field keeps what was selected, except on the
// first activation after a showing: that is the program putting the focus there.
ui::SelectingEdit* AutoSelectEdit(const QString& text, QWidget* parent, bool* freshShow) {
    auto* edit = new ui::SelectingEdit(text, parent);
    edit->SetFreshShowFlag(freshShow);
    return edit;
}

// The field's number, or nothing while its text is no integer.
std::optional<std::int32_t> Read(const QLineEdit* edit) {
    return pavona::TryTextToInt(ui::ToStd(edit->text()));
}

// The field's number; a text that is no integer is the conversion error.
std::int32_t Convert(const QLineEdit* edit) {
    return pavona::TextToInt(ui::ToStd(edit->text()));
}

void Place(QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(left, top, width, height);
}

}  // namespace

TEKoDialog::TEKoDialog()
    : QWidget(nullptr, Qt::Dialog | ui::kDialogBorder),
      Label1(new QLabel(QStringLiteral("Geburtsdatum :"), this)),
      GebTagEdit(AutoSelectEdit(QStringLiteral("31"), this, &freshShow_)),
      Punkt1(new QLabel(QStringLiteral("."), this)),
      GebMonatEdit(AutoSelectEdit(QStringLiteral("09"), this, &freshShow_)),
      Punkt2(new QLabel(QStringLiteral("."), this)),
      GebJahrEdit(AutoSelectEdit(QStringLiteral("1970"), this, &freshShow_)),
      Label2(new QLabel(QStringLiteral("nicht relevant, wenn vor dem"), this)),
      EKoMaxDatum(new QLabel(QStringLiteral("20.12.1972"), this)),
      Label3(new QLabel(QStringLiteral("Turnierindex :"), this)),
      TIndexEdit(AutoSelectEdit(QStringLiteral("10"), this, &freshShow_)),
      Label4(new QLabel(QStringLiteral("nicht relevant, wenn größer als 5"), this)),
      Button1(new QPushButton(QStringLiteral("OK"), this)),
      Button2(new QPushButton(QStringLiteral("Löschen"), this)),
      RegelwerkLabel(new QLabel(QStringLiteral("Regelwerk :"), this)),
      RegelwerkComboBox(new QComboBox(this)) {
    setObjectName(QStringLiteral("EKoDialog"));
    const std::pair<QWidget*, const char*> names[] = {{Label1, "Label1"},
                                                      {GebTagEdit, "GebTagEdit"},
                                                      {Punkt1, "Punkt1"},
                                                      {GebMonatEdit, "GebMonatEdit"},
                                                      {Punkt2, "Punkt2"},
                                                      {GebJahrEdit, "GebJahrEdit"},
                                                      {Label2, "Label2"},
                                                      {EKoMaxDatum, "EKoMaxDatum"},
                                                      {Label3, "Label3"},
                                                      {TIndexEdit, "TIndexEdit"},
                                                      {Label4, "Label4"},
                                                      {Button1, "Button1"},
                                                      {Button2, "Button2"},
                                                      {RegelwerkLabel, "RegelwerkLabel"},
                                                      {RegelwerkComboBox, "RegelwerkComboBox"}};
    for (const auto& [control, name] : names) {
        control->setObjectName(QString::fromLatin1(name));
    }
    ui::SetCaption(this, QStringLiteral("Entw.-Koeff. Zusatz"));
    setFont(ui::SystemFont(17));
    // One row below the buttons for the rule set; the rest as designed.
    resize(257, 172);

    Place(Label1, 8, 16, 123, 20);
    Label1->setFont(ui::SystemFont(17));
    Place(GebTagEdit, 137, 16, 25, 20);
    GebTagEdit->setMaxLength(2);
    Place(Punkt1, 165, 16, 4, 20);
    Place(GebMonatEdit, 172, 16, 25, 20);
    GebMonatEdit->setMaxLength(2);
    Place(Punkt2, 200, 16, 4, 20);
    Place(GebJahrEdit, 208, 16, 41, 20);
    GebJahrEdit->setMaxLength(4);
    Place(Label2, 8, 39, 167, 16);
    Place(EKoMaxDatum, 180, 39, 62, 16);
    Place(Label3, 8, 64, 108, 20);
    Place(TIndexEdit, 160, 64, 89, 20);
    Place(Label4, 8, 87, 189, 16);
    Place(Button1, 16, 112, 98, 23);
    Place(Button2, 144, 112, 98, 23);
    Place(RegelwerkLabel, 8, 145, 100, 20);
    Place(RegelwerkComboBox, 110, 142, 139, 23);
    // The sets' names are longer than anything else in the row: the notes' plain font.
    RegelwerkComboBox->setFont(ui::SansFont(13, false));
    for (const pavona::RuleSetInfo& info : pavona::RuleSets()) {
        RegelwerkComboBox->addItem(ui::FromStd(info.name));
    }
    RegelwerkComboBox->setFocusPolicy(Qt::StrongFocus);
    RegelwerkComboBox->setAccessibleName(QStringLiteral("Regelwerk"));
    for (QLabel* small : {Label2, EKoMaxDatum, Label4}) {
        small->setFont(ui::SansFont(13, false));
    }
    for (QLabel* label :
         {Label1, Punkt1, Punkt2, Label2, EKoMaxDatum, Label3, Label4, RegelwerkLabel}) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(palette);
    }
    // OK is no default button: Enter in a field does nothing.
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);

    setTabOrder(GebTagEdit, GebMonatEdit);
    setTabOrder(GebMonatEdit, GebJahrEdit);
    setTabOrder(GebJahrEdit, TIndexEdit);
    setTabOrder(TIndexEdit, Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, RegelwerkComboBox);

    connect(GebTagEdit, &QLineEdit::textChanged, this, ui::Handler([this] { GebTagEditChange(); }));
    connect(GebMonatEdit, &QLineEdit::textChanged, this,
            ui::Handler([this] { GebMonatEditChange(); }));
    connect(GebJahrEdit, &QLineEdit::textChanged, this,
            ui::Handler([this] { GebJahrEditChange(); }));
    connect(TIndexEdit, &QLineEdit::textChanged, this, ui::Handler([this] { TIndexEditChange(); }));
    connect(Button1, &QPushButton::clicked, this, ui::Handler([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, ui::Handler([this] { Button2Click(); }));
    connect(RegelwerkComboBox, &QComboBox::currentIndexChanged, this,
            ui::Handler([this] { RegelwerkComboBoxChange(); }));

    ui::SetHint(RegelwerkComboBox, QStringLiteral("Regelwerk der Auswertung: klassisch\r"
                                                  "wie bisher, die Wertungsordnung\r"
                                                  "des DSB bis 7.6.2026 oder ab\r"
                                                  "8.6.2026, oder die Elo der FIDE.\r"
                                                  "Das Alter ist dabei das laufende\r"
                                                  "Jahr minus das Geburtsjahr."));
    // The one hint of this window follows the program-wide switch.
    ui::SetHintSwitch(this, [] { return Form1->ShowHint(); });

    ui::ScaleToScreen(this);
    setFixedSize(size());
    // Labels are as wide as their text, as the old labels sized themselves.
    for (QLabel* label :
         {Label1, Punkt1, Punkt2, Label2, EKoMaxDatum, Label3, Label4, RegelwerkLabel}) {
        ui::FitToText(label, ui::Fit::Width);
    }
    // Qt keeps two pixels on either side inside an edit's frame that the old fields did not
    // have; the narrow date fields need them for their digits.
    for (QLineEdit* edit : {GebTagEdit, GebMonatEdit, GebJahrEdit, TIndexEdit}) {
        edit->setTextMargins(-2, 0, -2, 0);
    }
    ui::MoveOuter(this, QPoint(214, 184));

    FormCreate();
}

void TEKoDialog::showEvent(QShowEvent* event) {
    // Every showing re-reads today's date and the stored values; a window restored by the
    // window manager is no new showing.
    if (!event->spontaneous()) {
        freshShow_ = true;
        ui::Guarded([this] { FormCreate(); });
    }
    QWidget::showEvent(event);
}

void TEKoDialog::FormCreate() {
    const QDate today = ui::Today();
    Calc.HeuteJahr = static_cast<std::uint16_t>(today.year());
    Calc.HeuteMonat = static_cast<std::uint16_t>(today.month());
    Calc.HeuteTag = static_cast<std::uint16_t>(today.day());

    GebJahrEdit->setText(QString::number(Calc.GebJahr));
    GebMonatEdit->setText(QString::number(Calc.GebMonat));
    GebTagEdit->setText(QString::number(Calc.GebTag));
    TIndexEdit->setText(QString::number(Calc.TIndex));

    const QSignalBlocker quiet(RegelwerkComboBox);
    RegelwerkComboBox->setCurrentIndex(static_cast<int>(Form1->RuleSet()));
    UpdateNotes();
}

void TEKoDialog::UpdateNotes() {
    const pavona::RuleSetInfo& rules = Form1->Rules();
    // The federation's and FIDE's ages go by calendar year: born before 1 January of this
    // year - 25 (FIDE: - 18), a player counts as older than the limits that matter.
    if (rules.ageByCalendarYear) {
        EKoMaxDatum->setText(QStringLiteral("1.1.%1").arg(int{Calc.HeuteJahr} - rules.ageLimit));
    } else {
        EKoMaxDatum->setText(QStringLiteral("%1.%2.%3")
                                 .arg(Calc.HeuteTag)
                                 .arg(Calc.HeuteMonat)
                                 .arg(int{Calc.HeuteJahr} - rules.ageLimit));
    }
    Label4->setText(ui::FromStd(rules.indexNote));
    for (QLabel* label : {EKoMaxDatum, Label4}) {
        ui::FitToText(label, ui::Fit::Width);
    }
}

void TEKoDialog::RegelwerkComboBoxChange() {
    const auto sets = pavona::RuleSets();
    const int choice = RegelwerkComboBox->currentIndex();
    if (choice < 0 || static_cast<std::size_t>(choice) >= sets.size()) {
        return;
    }
    Form1->SetRuleSet(sets[static_cast<std::size_t>(choice)].id);
    // An index above what one set keeps is what was typed, for the next set.
    if (typedIndex_) {
        Calc.TIndex = std::min(*typedIndex_, Form1->Rules().largestIndex);
    }
    UpdateNotes();
    Recalculate();
}

void TEKoDialog::Reject(QLineEdit* edit) {
    edit->setText(QString());
    ui::FocusTo(edit);
}

void TEKoDialog::GebTagEditChange() {
    if (!isVisible()) {
        return;
    }
    const auto day = Read(GebTagEdit);
    if (!day) {
        ui::FocusTo(GebTagEdit);
        return;
    }
    if (*day > 31) {
        Reject(GebTagEdit);
    }
    if (GebTagEdit->text().size() > 1) {
        ui::FocusTo(GebMonatEdit);
    }
}

void TEKoDialog::GebMonatEditChange() {
    if (!isVisible()) {
        return;
    }
    const auto month = Read(GebMonatEdit);
    if (!month) {
        return;
    }
    if (*month > 12) {
        Reject(GebMonatEdit);
    }
    if (*month == 4 || *month == 6 || *month == 9 || *month == 11) {
        const auto day = Read(GebTagEdit);
        if (!day) {
            return;
        }
        if (*day > 30) {
            Reject(GebMonatEdit);
        }
    }
    if (*month == 2) {
        const auto day = Read(GebTagEdit);
        if (!day) {
            return;
        }
        if (*day > 29) {
            Reject(GebMonatEdit);
        }
    }
    if (GebMonatEdit->text().size() > 1) {
        ui::FocusTo(GebJahrEdit);
    }
}

void TEKoDialog::GebJahrEditChange() {
    if (!isVisible()) {
        return;
    }
    const auto year = Read(GebJahrEdit);
    if (!year) {
        return;
    }
    if (GebJahrEdit->text().size() > 3) {
        ui::FocusTo(TIndexEdit);
    }
    const auto month = Read(GebMonatEdit);
    const auto day = Read(GebTagEdit);
    if (!month || !day) {
        return;
    }
    if (*month == 2 && *day == 29 && *year % 4 != 0) {
        ui::FocusTo(GebJahrEdit);
    }
}

void TEKoDialog::TIndexEditChange() {
    const auto index = Read(TIndexEdit);
    if (!index || !pavona::FitsIn<std::int16_t>(*index)) {
        return;
    }
    if (*index < 0) {
        if (isVisible()) {
            Reject(TIndexEdit);
        } else {
            // A negative index from the settings file, met while the dialog is hidden at
            // start-up: the field is left empty, as if no index had been stored.
            TIndexEdit->setText(QString());
        }
        return;
    }
    Calc.TIndexCalc = static_cast<std::int16_t>(*index);
}

void TEKoDialog::Button1Click() {
    Calc.GebJahr = Convert(GebJahrEdit);
    Calc.GebMonat = Convert(GebMonatEdit);
    Calc.GebTag = Convert(GebTagEdit);
    Calc.TIndex = Convert(TIndexEdit);
    typedIndex_ = Calc.TIndex;
    if (Calc.GebJahr < 1970) {
        Calc.GebJahr = 1970;
    }
    // From 8 June 2026 "over 10" is a column of its own; 11 stands for it.
    const std::int32_t largestIndex = Form1->Rules().largestIndex;
    if (Calc.TIndex > largestIndex) {
        Calc.TIndex = largestIndex;
    }
    RecalculateE();
    hide();
    if (!OldRatingGiven()) {
        ui::FocusTo(Form1->DwzAltEdit);
    } else {
        ui::FocusTo(GegnerEdit[1]);
    }
}

void TEKoDialog::Button2Click() {
    GebJahrEdit->setText(QStringLiteral("1960"));
    GebMonatEdit->setText(QStringLiteral("10"));
    GebTagEdit->setText(QStringLiteral("10"));
    TIndexEdit->setText(QStringLiteral("10"));
    hide();
    Button1Click();
}
