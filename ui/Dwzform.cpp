/*
 * Runs the main window: it turns input into the shared state Calc, has the engine evaluate it and
 * writes the results back into the fields. Changes to the old rating, the coefficient or the
 * points end in Recalculate, which calls ShowResults; the coefficient is derived before that,
 * unless it was just stepped by hand. Classic rules keep their results in Calc, the other rule
 * sets also return a result that the window stores. FormCreate loads the settings and FormClose
 * writes them back. Much of the code reaches the window through the global Form1, so that must be
 * set before FormCreate runs.
 */
#include "ui/Dwzform.h"

#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/EvaluateState.h"
#include "engine/Narrow.h"
#include "engine/TextToInt.h"
#include "settings/ProfileFile.h"
#include "ui/Btnunit.h"
#include "ui/Daten.h"
#include "ui/Dwzext.h"
#include "ui/Globals.h"
#include "ui/NumberFormats.h"
#include "ui/RuleSetDisplay.h"
#include "ui/Tdwzunit.h"
#include "ui/Toolkit.h"
#include "ui/Unit4.h"

namespace {

using namespace formats;
using pavona::settings::ProfileFile;

constexpr int kDefaultLeft = 120;
constexpr int kDefaultTop = 124;

// The rule set, a key of the program's own section; no key is Klassisch.
constexpr const char* kRuleSetSection = "Version 1.71";
constexpr const char* kRuleSetKey = "Regelwerk";

// Held as a constant because SetRuleSet puts the label back to it before the label is worded anew.
constexpr QRect kEKoeffLabelGeometry{87, 10, 59, 16};

// The labels' and fields' font: "MS Sans Serif", 15 pixels, bold.
QFont B15() {
    return ui::SansFont(15, true);
}

// A stored screen coordinate; one that no window position can take gives the default.
int Coordinate(const ProfileFile& file, const char* key, int def) {
    // The accepted range is -32768 to 32767, so a negative position, as on a screen to the left,
    // is kept, while a stored 40000 gives the default.
    const std::int32_t value = file.ReadInteger("Position", key, def);
    if (!pavona::FitsIn<std::int16_t>(value)) {
        return def;
    }
    return value;
}

// Gives 0 for null and for controls that are not opponent fields, the old-rating field among them.
// FormKeyDown builds on that 0: Return goes to field t + 1, which from the old rating is opponent
// 1.
int TagOf(const QWidget* control) {
    const auto* field = qobject_cast<const TDWZEdit*>(control);
    return field != nullptr ? field->Tag() : 0;
}

// Takes tags of both windows, 1 to 30; the table must have been filled by the FormCreate of the
// window that holds the field.
void FocusToOpponent(int tag) {
    ui::FocusTo(GegnerEdit[static_cast<std::size_t>(tag)]);
}

// E derived anew from the old rating, J and the index; a coefficient set by hand goes with it.
void DeriveCoefficient() {
    pavona::CalcEKoeff(Calc);
    Form1->DropCoefficientByHand();
}

bool IsClassic() {
    return Form1->Rules().classic;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The window

namespace {

// The parent given here owns the label and is the origin of its geometry, so labels in a group box
// count from the box's corner.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect geometry) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setAccessibleName(text);
    return label;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, const QString& accessibleName,
                    QRect geometry, const QString& text) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(geometry);
    edit->setAccessibleName(accessibleName);
    return edit;
}

// A result field: read-only, reached by mouse only.
QLineEdit* MakeOutput(QWidget* parent, const char* name, const QString& accessibleName,
                      QRect geometry, const QString& text = QString()) {
    QLineEdit* edit = MakeEdit(parent, name, accessibleName, geometry, text);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::ClickFocus);
    return edit;
}

// The two halves get names of their own, derived from the whole: SpinButton1 yields SpinButton1Up
// and SpinButton1Down.
ui::SpinButton* MakeSpin(QWidget* parent, const char* name, const QString& accessibleName,
                         QRect geometry) {
    auto* spin = new ui::SpinButton(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setAccessibleName(accessibleName);
    spin->setGeometry(geometry);
    spin->upButton()->setObjectName(QString::fromLatin1(name) + QStringLiteral("Up"));
    spin->upButton()->setAccessibleName(accessibleName + QStringLiteral(" höher"));
    spin->downButton()->setObjectName(QString::fromLatin1(name) + QStringLiteral("Down"));
    spin->downButton()->setAccessibleName(accessibleName + QStringLiteral(" niedriger"));
    return spin;
}

}  // namespace

TForm1::TForm1() : QWidget(nullptr, Qt::Window | ui::kDialogBorder) {
    setObjectName(QStringLiteral("Form1"));
    ui::SetCaption(this, QString::fromLatin1(kClassicCaption));
    setFont(ui::SystemFont(16));
    setFixedSize(271, 338);
    move(293, 107);

    alteDwzLabel = MakeLabel(this, "alteDwzLabel", QStringLiteral("alte DWZ"), {8, 10, 65, 16});
    EKoeffLabel = MakeLabel(this, "EKoeffLabel", QStringLiteral("E.-Koeff."), kEKoeffLabelGeometry);
    PunkteLabel = MakeLabel(this, "PunkteLabel", QStringLiteral("Punkte"), {164, 10, 48, 16});
    for (QLabel* label : {alteDwzLabel, EKoeffLabel, PunkteLabel}) {
        label->setFont(B15());
    }

    DwzAltEdit = MakeEdit(this, "DwzAltEdit", alteDwzLabel->text(), {8, 30, 71, 25}, QString());
    DwzAltEdit->setFont(B15());
    DwzAltEdit->setMaxLength(4);

    EKoeffEdit =
        MakeEdit(this, "EKoeffEdit", EKoeffLabel->text(), {87, 30, 31, 25}, QStringLiteral("**"));
    EKoeffEdit->setFont(B15());
    EKoeffEdit->setFocusPolicy(Qt::ClickFocus);

    SpinButton1 = MakeSpin(this, "SpinButton1", EKoeffLabel->text(), {119, 30, 15, 25});

    Button1 = new QPushButton(QStringLiteral("K"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAccessibleName(Button1->text());
    Button1->setGeometry(136, 30, 22, 25);
    Button1->setFont(ui::SystemFont(17));
    Button1->setFocusPolicy(Qt::StrongFocus);

    PunkteEdit =
        MakeOutput(this, "PunkteEdit", PunkteLabel->text(), {164, 30, 41, 25}, QStringLiteral("0"));
    PunkteEdit->setFont(B15());

    SpinButton2 = MakeSpin(this, "SpinButton2", PunkteLabel->text(), {205, 30, 23, 25});

    OptionenButton = new QPushButton(QStringLiteral(">"), this);
    OptionenButton->setObjectName(QStringLiteral("OptionenButton"));
    OptionenButton->setAccessibleName(OptionenButton->text());
    OptionenButton->setGeometry(233, 30, 31, 25);
    OptionenButton->setFocusPolicy(Qt::ClickFocus);

    GegnerGroupBox = new QGroupBox(QStringLiteral("Gegner"), this);
    GegnerGroupBox->setObjectName(QStringLiteral("GegnerGroupBox"));
    GegnerGroupBox->setAccessibleName(GegnerGroupBox->title());
    GegnerGroupBox->setGeometry(0, 62, 271, 141);
    GegnerGroupBox->setFont(B15());
    // Numbered down the columns.
    for (int tag = 1; tag <= 9; ++tag) {
        // Tag 5 gives column 1, row 1 and so the position 100, 65. The arrow keys in FormKeyDown
        // rely on this layout: one step down is tag + 1, one step right is tag + 3.
        const int column = (tag - 1) / 3;
        const int row = (tag - 1) % 3;
        auto* field = new TDWZEdit(GegnerGroupBox, tag);
        field->setGeometry(10 + 90 * column, 30 + 35 * row, 71, 25);
        field->setMaxLength(4);
        GegnerDWZEdit[static_cast<std::size_t>(tag)] = field;
    }

    GroupBox2 = new QGroupBox(QStringLiteral("Auswertung"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setAccessibleName(GroupBox2->title());
    GroupBox2->setGeometry(0, 204, 271, 133);
    GroupBox2->setFont(B15());
    ErwWertLabel =
        MakeLabel(GroupBox2, "ErwWertLabel", QStringLiteral("Erw.-Wert"), {10, 20, 67, 16});
    LeistungLabel =
        MakeLabel(GroupBox2, "LeistungLabel", QStringLiteral("Leistung"), {100, 20, 59, 16});
    neueDwzLabel =
        MakeLabel(GroupBox2, "neueDwzLabel", QStringLiteral("neue DWZ"), {189, 20, 73, 16});
    RundenLabel = MakeLabel(GroupBox2, "RundenLabel", QStringLiteral("Runden"), {10, 70, 54, 16});
    NiveauLabel = MakeLabel(GroupBox2, "NiveauLabel", QStringLiteral("Niveau"), {100, 70, 50, 16});
    DifferenzLabel =
        MakeLabel(GroupBox2, "DifferenzLabel", QStringLiteral("Differenz"), {190, 70, 62, 16});
    EwertEdit = MakeOutput(GroupBox2, "EwertEdit", ErwWertLabel->text(), {10, 40, 71, 25});
    LeistungEdit = MakeOutput(GroupBox2, "LeistungEdit", LeistungLabel->text(), {100, 40, 71, 25});
    neueDWZEdit = MakeOutput(GroupBox2, "neueDWZEdit", neueDwzLabel->text(), {190, 40, 71, 25});
    RundenEdit = MakeOutput(GroupBox2, "RundenEdit", RundenLabel->text(), {10, 90, 71, 25},
                            QStringLiteral("0"));
    NiveauEdit = MakeOutput(GroupBox2, "NiveauEdit", NiveauLabel->text(), {100, 90, 71, 25});
    DifferenzEdit =
        MakeOutput(GroupBox2, "DifferenzEdit", DifferenzLabel->text(), {190, 90, 71, 25});

    // Has to follow the setting of the fonts, since the width of a text depends on them. The
    // search goes through all levels, so the labels inside the group boxes are fitted too.
    for (QLabel* label : findChildren<QLabel*>()) {
        ui::FitToText(label);
    }

    for (QWidget* control :
         {static_cast<QWidget*>(EKoeffEdit), static_cast<QWidget*>(EKoeffLabel)}) {
        // Qt sends this signal only while the control's context menu policy is
        // Qt::CustomContextMenu; the connection alone brings up no menu.
        connect(control, &QWidget::customContextMenuRequested, this,
                [this, control](QPoint pos) { ShowCoefficientParts(control, pos); });
    }

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // In milliseconds. Timer1Timer stops the timer, so each start leads to one tick.
    Timer1->setInterval(100);

    // Tab order: the old rating, the nine opponents, "K", around again.
    setTabOrder(DwzAltEdit, GegnerDWZEdit[1]);
    for (int tag = 1; tag < 9; ++tag) {
        setTabOrder(GegnerDWZEdit[static_cast<std::size_t>(tag)],
                    GegnerDWZEdit[static_cast<std::size_t>(tag + 1)]);
    }
    setTabOrder(GegnerDWZEdit[9], Button1);
    DwzAltEdit->setFocus();

    // Connected after the controls have been made and given their first texts, so that building
    // the window starts no evaluation; the handlers use Calc and Form1, which the constructor
    // itself does not need.
    connect(DwzAltEdit, &QLineEdit::textChanged, this, ui::Handler([this] { DwzAltEditChange(); }));
    ui::SetExitHandler(DwzAltEdit, [this] { DwzAltEditExit(); });
    connect(SpinButton1, &ui::SpinButton::upClick, this,
            ui::Handler([this] { SpinButton1UpClick(); }));
    connect(SpinButton1, &ui::SpinButton::downClick, this,
            ui::Handler([this] { SpinButton1DownClick(); }));
    connect(SpinButton2, &ui::SpinButton::upClick, this,
            ui::Handler([this] { SpinButton2UpClick(); }));
    connect(SpinButton2, &ui::SpinButton::downClick, this,
            ui::Handler([this] { SpinButton2DownClick(); }));
    connect(Button1, &QPushButton::clicked, this, ui::Handler([this] { Button1Click(); }));
    connect(OptionenButton, &QPushButton::clicked, this,
            ui::Handler([this] { OptionenButtonClick(); }));
    connect(Timer1, &QTimer::timeout, this, ui::Handler([this] { Timer1Timer(); }));

    // Two sets of key handlers meet at the old-rating field: the window's preview and the field's
    // own. The preview ignores Down there, so the field's handler is what makes that key work.
    ui::SetKeyPreview(
        this, [this](int key) { FormKeyDown(key); }, [this](int& key) { FormKeyPress(key); });
    ui::SetKeyHandlers(
        DwzAltEdit, [this](int key) { DwzAltEditKeyDown(key); },
        [this](int& key) { DwzAltEditKeyPress(key); });
    // The switch is asked through a function, so a later SetShowHint takes effect without
    // registering it again.
    ui::SetHintSwitch(this, [this] { return showHint_; });
}

TForm1::~TForm1() = default;

// Switching off also takes away a hint that is on the screen at that moment.
void TForm1::SetShowHint(bool on) {
    showHint_ = on;
    if (!on) {
        QToolTip::hideText();
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    ui::Guarded([this] { FormClose(); });
    event->accept();
}

// ---------------------------------------------------------------------------------------------
// Start and end

void TForm1::FormCreate() {
    // With these two starting values ShowResults draws the coefficient in black; another JKoeff,
    // or a TIndexCalc of 5 or less, makes it red.
    Calc.JKoeff = 15;
    Calc.TIndexCalc = 10;
    StartDir = QDir::currentPath();

    // A key missing from the file yields the default passed with each read, so a first start needs
    // no file of its own.
    const ProfileFile file(SettingsFilePath());
    Form1->move(Coordinate(file, "Left", kDefaultLeft), Coordinate(file, "Top", kDefaultTop));
    Calc.Lifes = file.ReadInteger("Version 1.71", "Lifes", 0);
    Calc.Calcs = file.ReadInteger("Version 1.71", "Calcs", 0);
    Form1->SetShowHint(file.ReadBool("Version 1.71", "Hints", true));
    Calc.GebJahr = file.ReadInteger("GebDat", "Jahr", 1970);
    Calc.GebMonat = file.ReadInteger("GebDat", "Monat", 10);
    Calc.GebTag = file.ReadInteger("GebDat", "Tag", 10);
    Calc.TIndex = file.ReadInteger("GebDat", "TIndex", 10);
    const std::string ruleSetKey = file.ReadString(kRuleSetSection, kRuleSetKey, "");
    // Any text counts as stored, even a key that names no known rule set. Such a key falls back to
    // Klassisch below, and FormClose then replaces it with the key in force.
    ruleSetStored_ = !ruleSetKey.empty();
    // Spaces around the key and capitals do not matter: " Klassisch " is looked up as "klassisch".
    SetRuleSet(pavona::RuleSetByKey(ui::ToStd(ui::FromStd(ruleSetKey).trimmed().toLower()))
                   .value_or(pavona::RuleSetId::Klassisch));
    HinweiseInit();

    Calc.CalcBlocked = false;
    Calc.PunkteManuell = false;
    for (int tag = 1; tag <= 9; ++tag) {
        // Fills places 1 to 9 of the table shared by both windows; TForm2::FormCreate adds 10 to
        // 30.
        GegnerEdit[static_cast<std::size_t>(tag)] = GegnerDWZEdit[static_cast<std::size_t>(tag)];
    }
}

void TForm1::FormClose() {
    ProfileFile file(SettingsFilePath());
    // A failing write ends the writing; the program still ends. A settings file that cannot be
    // written is told, so that a user whose settings are lost knows it; where the path names no
    // file at all there are none to lose, and the writing ends silently.
    try {
        // Tested before the addition, because overflow of a signed integer is undefined in C++.
        // The throw comes ahead of the first write, so at the limit none of the settings below is
        // written.
        if (Calc.Lifes == std::numeric_limits<std::int32_t>::max()) {
            throw pavona::IntOverflowError();
        }
        file.WriteInteger("Version 1.71", "Lifes", Calc.Lifes + 1);
        file.WriteInteger("Version 1.71", "Calcs", Calc.Calcs);
        file.WriteString("Version 1.71", "LastDate",
                         ui::ToStd(QLocale().toString(ui::Today(), QLocale::ShortFormat)));
        file.WriteString("Version 1.71", "Dir", ui::ToStd(StartDir));
        // In Qt both pos() and move() include the window frame for a top-level window. The pair
        // written here can therefore go straight to move() at the next start without the window
        // creeping by the width of its frame.
        file.WriteInteger("Position", "Left", pos().x());
        file.WriteInteger("Position", "Top", pos().y());
        file.WriteBool("Version 1.71", "Hints", ShowHint());
        file.WriteInteger("GebDat", "Jahr", Calc.GebJahr);
        file.WriteInteger("GebDat", "Monat", Calc.GebMonat);
        file.WriteInteger("GebDat", "Tag", Calc.GebTag);
        file.WriteInteger("GebDat", "TIndex", Calc.TIndex);
        // A file that never named a rule set stays as it was while Klassisch is in force.
        if (ruleSet_ != pavona::RuleSets().front().id || ruleSetStored_) {
            file.WriteString(kRuleSetSection, kRuleSetKey, pavona::Info(ruleSet_).key);
        }
    } catch (const pavona::settings::NotAFileError&) {
    } catch (const pavona::settings::FileFailure& e) {
        ui::ShowError(QString::fromUtf8(e.what()));
    } catch (const pavona::Error&) {
    }
}

// The hints in the words of the rule set in force: its rating's name, its coefficient.
void TForm1::HinweiseInit() {
    // Runs again at each change of rule set, since the texts carry the rating's name. The lines of
    // a hint are joined by a carriage return.
    const QString cr = QStringLiteral("\r");
    const QString rating = ui::FromStd(Rules().ratingName);
    auto lines = [&cr, &rating](std::initializer_list<const char*> parts) {
        QStringList list;
        for (const char* part : parts) {
            list << QString::fromUtf8(part);
        }
        // The replacement also works inside compounds: with a rating called R, "DWZ-Zahlen"
        // becomes "R-Zahlen". The two hints taken from the rule set itself do not pass through
        // here.
        return list.join(cr).replace(QStringLiteral("DWZ"), rating);
    };
    ui::SetHint(Form1->PunkteEdit, lines({"Erreichte Punktzahl"}));
    ui::SetHint(Form1->neueDWZEdit, NewRatingHint(Rules()));
    ui::SetHint(Form1->DwzAltEdit,
                lines({"Geben Sie hier die alte DWZ an.", "Wird keine alte DWZ angegeben, so",
                       "wird eine erste DWZ berechnet."}));
    ui::SetHint(Form1->EKoeffEdit, ui::FromStd(Rules().coefficientHint));
    ui::SetHint(Form1->GegnerGroupBox,
                lines({"Geben Sie hier die DWZ-Zahlen der", "Gegner an. Bei mehr als 9 Runden",
                       "öffnet sich automatisch ein Fenster", "für weitere 21 Gegner."}));
    ui::SetHint(Form1->Button1,
                lines({"Betätigen sie diese Taste, um", "Angaben für die automatische",
                       "Korrektur des Entwicklungs-", "koeffizienten zu machen"}));
    ui::SetHint(Form1->SpinButton1, lines({"manuelle Korrektur des", "Entwicklungskoeffizienten"}));
    ui::SetHint(Form1->LeistungEdit, lines({"DWZ-unabhängige Leistungszahl"}));
    ui::SetHint(Form1->NiveauEdit, lines({"Durchschnitt der DWZ-Zahlen der Gegner"}));
    ui::SetHint(Form1->EwertEdit, lines({"Summe der Erwartungswerte aus allen Partien"}));
    ui::SetHint(Form1->DifferenzEdit, lines({"Differenz zwischen neuer und alter DWZ"}));
    ui::SetHint(Form1->RundenEdit, lines({"Anzahl der Partien"}));
    ui::SetHint(Form1->OptionenButton, lines({"Weitere Funktionen"}));
    ui::SetHint(Form1->SpinButton2, lines({"Korrektur der Punktzahl"}));
}

// ---------------------------------------------------------------------------------------------
// The old rating

void TForm1::DwzAltEditChange() {
    // Text that is not a whole number counts as 0, so a half-typed entry raises no error.
    const auto value = pavona::TryTextToInt(ui::ToStd(DwzAltEdit->text()));
    Calc.DwzAlt = value ? static_cast<double>(*value) : 0.0;
    // Moves on without Return once the number is large enough to be a whole rating. Typing 1650
    // passes through 1, 16 and 165, which are merely stored; the fourth digit evaluates and jumps
    // to the first opponent. 850 jumps at its third digit, whereas 400 waits until the field is
    // left.
    if (Calc.DwzAlt > 400) {
        DwzAltEditExit();
        FocusToOpponent(1);
    }
}

void TForm1::DwzAltEditExit() {
    // Any failure empties the field, silently; the display keeps the last results.
    try {
        // The coefficient comes first because the evaluation uses it; the other way round, the
        // results would rest on the coefficient of the previous rating.
        DeriveCoefficient();
        Recalculate();
    } catch (const pavona::Error&) {
        // Emptying the field fires textChanged, so DwzAltEditChange reads it again and Calc.DwzAlt
        // follows the display. If the field is already empty, Qt sends no signal.
        DwzAltEdit->setText(QString());
    }
}

// Down is handled here because FormKeyDown sees tag 0 in this field and takes it for the foot of a
// column.
void TForm1::DwzAltEditKeyDown(int key) {
    if (key == ui::kVkReturn || key == ui::kVkDown) {
        FocusToOpponent(1);
    }
}

void TForm1::DwzAltEditKeyPress(int& key) {
    if (key == ui::kVkReturn) {
        key = 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Keys: the main window sees every key first.

void TForm1::FormKeyDown(int key) {
    // Read once, before the focus moves, so the conditions below test the field in which the key
    // was pressed. 0 stands for a control that is not an opponent field.
    const int t = TagOf(focusWidget());
    bool moved = false;
    switch (key) {
        case ui::kVkReturn:
            // After the ninth opponent the entry goes on in the second window, which is opened
            // first so that its field can take the focus.
            if (t == 9) {
                Form2->OpenAtEnterPosition();
                FocusToOpponent(10);
            } else {
                FocusToOpponent(t + 1);
            }
            break;
        case ui::kVkRight:
            // One column to the right is three tags on: 2 leads to 5, and 6 to 9.
            if (t >= 1 && t <= 6) {
                moved = true;
                FocusToOpponent(t + 3);
            }
            if (t >= 7 && t <= 9 && Form2->isVisible() && !moved) {
                moved = true;
                // The rows of the right column meet the first three rows of the second window,
                // whose left column holds 10, 13 and 16. Left in TForm2::FormKeyDown is the exact
                // way back, so the two must be changed together.
                FocusToOpponent(t == 7 ? 10 : t == 8 ? 13 : 16);
            }
            // With the second window closed, only 9 opens it, and the focus goes to 10 rather than
            // 16; 7 and 8 stay where they are.
            if (t == 9 && !Form2->isVisible() && !moved) {
                moved = true;
                Form2->OpenAtEnterPosition();
                FocusToOpponent(10);
            }
            break;
        case ui::kVkLeft:
            if (t >= 4) {
                FocusToOpponent(t - 3);
            }
            break;
        case ui::kVkUp:
            // Remainder 1 marks the top of a column. 4 and 7 stay put, while 1 goes up to the old
            // rating.
            if (t >= 1 && t % 3 != 1 && !moved) {
                moved = true;
                FocusToOpponent(t - 1);
            }
            if (t == 1 && !moved) {
                moved = true;
                ui::FocusTo(DwzAltEdit);
            }
            break;
        case ui::kVkDown:
            // 3, 6 and 9 are the feet of the columns, and 0 is no opponent field; all four stay.
            if (t % 3 != 0) {
                FocusToOpponent(t + 1);
            }
            break;
        default:
            break;
    }
}

void TForm1::FormKeyPress(int& key) {
    if (key == ui::kVkReturn) {
        key = 0;
    }
}

// ---------------------------------------------------------------------------------------------
// The spin buttons

void TForm1::SpinButton1UpClick() {
    // The other rule sets have their own stepping; the rest of this method changes the whole
    // number in Calc by one.
    if (!Rules().classic) {
        StepCoefficient(+1);
        return;
    }
    // Tested before the step, since the next value would no longer fit 16 bits. The throw leaves
    // both the coefficient and the display as they were.
    if (Calc.EKoeff == std::numeric_limits<std::int16_t>::max()) {
        throw pavona::IntOverflowError();
    }
    ++Calc.EKoeff;
    // Not RecalculateE, which would derive the coefficient anew and so undo the step just made.
    Recalculate();
}

void TForm1::SpinButton1DownClick() {
    if (!Rules().classic) {
        StepCoefficient(-1);
        return;
    }
    // The same guard at the lower end, -32768, with the state again left untouched.
    if (Calc.EKoeff == std::numeric_limits<std::int16_t>::min()) {
        throw pavona::IntOverflowError();
    }
    --Calc.EKoeff;
    Recalculate();
}

void TForm1::SpinButton2UpClick() {
    // Points stay between 0 and the number of games: with 5 games, 4.5 goes to 5 and a further
    // click does nothing. Halves are exact in binary floating point, so repeated steps do not
    // drift past the limit.
    if (Calc.Punkte < Calc.Runden) {
        Calc.Punkte += 0.5;
        // Set ahead of the evaluation, so that the engine receives the mark together with the
        // changed points.
        Calc.PunkteManuell = true;
        Recalculate();
    }
}

void TForm1::SpinButton2DownClick() {
    if (Calc.Punkte > 0) {
        Calc.Punkte -= 0.5;
        Calc.PunkteManuell = true;
        Recalculate();
    }
}

// ---------------------------------------------------------------------------------------------
// "K", ">" and the timer

void TForm1::Button1Click() {
    // show() returns at once and does not wait for the dialog to close, so the focus can be set
    // straight afterwards.
    EKoDialog->show();
    ui::FocusTo(EKoDialog->GebTagEdit);
}

void TForm1::OptionenButtonClick() {
    SchalterForm->show();
    // Set at each opening, because the text for SpeedButton3 names what a click would do and so
    // depends on the hint switch at that moment.
    SchalterForm->SpeedButton1->SetHint(QStringLiteral("Mini-Datenbank"));
    SchalterForm->SpeedButton2->SetHint(QStringLiteral("Alle Partien löschen"));
    SchalterForm->SpeedButton5->SetHint(QStringLiteral("Über Pavona"));
    SchalterForm->SpeedButton3->SetHint(ShowHint() ? QStringLiteral("Hinweise aus")
                                                   : QStringLiteral("Hinweise ein"));
    SchalterForm->SetShowHint(ShowHint());
    if (!ShowHint()) {
        SchalterForm->SpeedButton3->SetDown(false);
    }
    // Outer edges are used, so the bar stands clear of the main window's frame, with the tops
    // level.
    ui::MoveOuter(SchalterForm, QPoint(ui::RightOf(this), ui::OuterGeometry(this).top()));
}

void TForm1::Timer1Timer() {
    // An empty list leaves the button as it is; the timer stops in either case.
    if (Form3->ListBox1->count() > 0) {
        Form3->LoeschenButton->setEnabled(true);
    }
    Timer1->stop();
}

// ---------------------------------------------------------------------------------------------
// The rule set

void TForm1::SetRuleSet(pavona::RuleSetId id) {
    // The new set has to be in place first, since the wording and the hints below are taken from
    // Rules(). The last result is cleared because it belongs to the previous set; a caller that
    // wants new figures must evaluate afterwards.
    ruleSet_ = id;
    coefficientByHand_.reset();
    result_ = {};
    EKoeffLabel->setGeometry(kEKoeffLabelGeometry);
    SpeakRuleSet(this);
    HinweiseInit();
}

// ---------------------------------------------------------------------------------------------
// The one way into the engine

bool OldRatingGiven() {
    // Goes by the text and not by its value: "abc" counts as given, although DwzAltEditChange has
    // stored 0 for it.
    return !Form1->DwzAltEdit->text().isEmpty();
}

// If the evaluation throws, ShowResults is not reached and the fields keep their former contents;
// DwzAltEditExit relies on this.
void Recalculate() {
    if (IsClassic()) {
        pavona::EvaluateState(Form1->RuleSet(), Calc, OldRatingGiven());
    } else {
        const pavona::PlayerResult result = pavona::EvaluateState(
            Form1->RuleSet(), Calc, OldRatingGiven(), Form1->CoefficientByHand());
        if (!Calc.CalcBlocked) {  // blocked: nothing was evaluated
            // While blocked, the stored result stays the earlier one, and ShowResults below still
            // runs.
            Form1->SetLastResult(result);
        }
    }
    ShowResults();
}

void RecalculateE() {
    // The order is fixed: J enters into E, and E into the evaluation.
    pavona::CalcJKoeff(Calc);
    DeriveCoefficient();
    Recalculate();
}

// ---------------------------------------------------------------------------------------------
// The result display

void ShowResults() {
    if (!IsClassic()) {
        ShowRuleSetResults();
        return;
    }
    TForm1* f = Form1;
    const pavona::CalcState& s = Calc;
    const bool oldRatingGiven = OldRatingGiven();

    // Red marks a coefficient that rests on other than the usual values: an index of 5 is red, 6
    // is black if JKoeff is 15.
    SetTextColour(f->EKoeffEdit,
                  s.JKoeff != 15 || s.TIndexCalc <= 5 ? QColor(255, 0, 0) : QColor(0, 0, 0));
    if (!oldRatingGiven) {
        f->EKoeffEdit->setText(QStringLiteral("**"));
    } else if (s.EKoeff < 10 || s.EKoeff > 30) {
        // Values outside 10 to 30 are set in parentheses; 10 and 30 themselves appear plain, 31
        // does not.
        f->EKoeffEdit->setText(InParentheses(QString::number(s.EKoeff)));
    } else {
        f->EKoeffEdit->setText(QString::number(s.EKoeff));
    }

    // Tested first, so with no games the figures left in the state are not shown as results.
    if (s.Runden == 0) {
        ShowNoGames(f);
    } else if (s.DwzNeu != pavona::kNoFirstRating) {
        f->PunkteEdit->setText(General(s.Punkte));
        f->neueDWZEdit->setText(WholeNumber(s.DwzNeu));
        f->NiveauEdit->setText(WholeNumberOrEmpty(s.Niveau));
        // For no points and for all points the performance follows a fixed rule.
        const QString leistung = WholeNumber(s.Leistung);
        // With 5 games, 0 and 5 points put the number in parentheses, and 2.5 points show it
        // plain.
        f->LeistungEdit->setText(s.Punkte > 0 && s.Punkte < s.Runden ? leistung
                                                                     : InParentheses(leistung));
        f->RundenEdit->setText(QString::number(s.Runden));
        if (oldRatingGiven) {
            f->DifferenzEdit->setText(SignedNumber(s.Differenz));
            f->EwertEdit->setText(ThreeDecimals(s.Ewert));
        } else {
            // Without an old rating there is nothing to subtract from, so stars take the place of
            // the difference.
            f->DifferenzEdit->setText(QStringLiteral("***"));
            f->EwertEdit->setText(InParentheses(ThreeDecimals(s.Ewert)));
        }
    } else {
        // No first rating could be formed: points, level and number of games are still shown,
        // while the figures that depend on the rating become stars.
        f->PunkteEdit->setText(General(s.Punkte));
        f->neueDWZEdit->setText(QStringLiteral("****"));
        f->NiveauEdit->setText(WholeNumberOrEmpty(s.Niveau));
        f->EwertEdit->setText(QStringLiteral("(*.***)"));
        f->LeistungEdit->setText(QStringLiteral("****"));
        f->RundenEdit->setText(QString::number(s.Runden));
        f->DifferenzEdit->setText(QStringLiteral("***"));
    }

    // Nine games fill the main window, so room for more is opened. This runs at each display with
    // nine or more games, so a second window that was closed comes back and one that was moved is
    // aligned again.
    if (s.Runden > 8) {
        Form2->OpenBottomAligned();
    }
}
