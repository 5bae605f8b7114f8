/*
 * Draws the function bar's button pictures in code and runs the bar itself, a small top-level
 * window of fixed size. The constructor lays the buttons out in unscaled pixels, scales them and
 * connects each to its handler. The handlers work mostly on other windows: they open the store,
 * empty the main window's inputs and the shared Calc state, or pass the hint switch on. Clearing
 * holds the evaluation back through Calc.CalcBlocked while the fields change and shows the results
 * once at the end.
 */
#include "ui/Btnunit.h"

#include <QMessageBox>
#include <QPainter>
#include <QStringList>

#include "ui/Daten.h"
#include "ui/Dwzext.h"
#include "ui/Dwzform.h"
#include "ui/Globals.h"
#include "ui/Tdwzunit.h"
#include "ui/Toolkit.h"

// ---------------------------------------------------------------------------------------------
// The pictures

namespace bar_pictures {
namespace {

constexpr int kSize = 16;

// A new QPixmap has undefined contents, so it must be filled before anything is drawn on it.
QPixmap Blank() {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A filled square with a one-pixel frame, 14 × 14 inside the 16 × 16 picture.
QPixmap FramedSquare(const QColor& fill, const QColor& frame) {
    QPixmap pixmap = Blank();
    QPainter painter(&pixmap);
    painter.fillRect(1, 1, 14, 14, frame);
    // The inner square covers pixels 3 to 12 of the 1 to 14 filled before, so the frame colour
    // stays visible on pixels 1, 2, 13 and 14.
    painter.fillRect(3, 3, 10, 10, fill);
    return pixmap;
}

const QColor kYellow(255, 255, 0);
const QColor kDarkBlue(0, 0, 128);
const QColor kGreen(0, 128, 0);
const QColor kPurple(128, 0, 128);

}  // namespace

QPixmap Diskette(bool greyed) {
    const QColor body = greyed ? QColor(128, 128, 128) : QColor(0, 0, 128);
    const QColor outline = greyed ? QColor(96, 96, 96) : QColor(0, 0, 0);
    const QColor shutter = greyed ? QColor(192, 192, 192) : QColor(160, 160, 160);
    const QColor hole = greyed ? QColor(128, 128, 128) : QColor(0, 0, 64);
    const QColor label = greyed ? QColor(224, 224, 224) : QColor(255, 255, 255);
    const QColor lines = greyed ? QColor(192, 192, 192) : QColor(0, 0, 128);

    QPixmap pixmap = Blank();
    QPainter painter(&pixmap);
    // The case, its top right corner cut off.
    const QPoint outlinePoints[] = {{0, 0}, {14, 0}, {15, 1}, {15, 15}, {0, 15}};
    painter.setPen(Qt::NoPen);
    painter.setBrush(outline);
    painter.drawPolygon(outlinePoints, 5);
    const QPoint bodyPoints[] = {{1, 1}, {13, 1}, {14, 2}, {14, 14}, {1, 14}};
    // The body is painted over the outline and lies one pixel further in, which leaves the outline
    // colour as an edge. Swapping the two would hide the body.
    painter.setBrush(body);
    painter.drawPolygon(bodyPoints, 5);
    // The metal shutter at the top with its window.
    painter.fillRect(4, 1, 8, 5, shutter);
    painter.fillRect(9, 2, 2, 3, hole);
    // The label at the bottom with two written lines.
    painter.fillRect(3, 8, 10, 7, label);
    painter.fillRect(4, 10, 8, 1, lines);
    painter.fillRect(4, 12, 8, 1, lines);
    return pixmap;
}

QPixmap HintsUp() {
    return FramedSquare(kYellow, kDarkBlue);
}
QPixmap HintsDisabled() {
    return FramedSquare(Qt::white, kGreen);
}
QPixmap HintsPressed() {
    return FramedSquare(Qt::white, kPurple);
}

QPixmap HintsDown() {
    QPixmap pixmap = FramedSquare(kYellow, kDarkBlue);
    QPainter painter(&pixmap);
    // Two pixels wide diagonals, corner to corner inside the frame.
    for (int i = 3; i <= 12; ++i) {
        painter.fillRect(i, i, 1, 1, kDarkBlue);
        painter.fillRect(i, 15 - i, 1, 1, kDarkBlue);
        // Each step adds the pixel to the right to make the line two wide: i = 3 fills columns 3
        // and 4 in rows 3 and 12. At i = 12 that pixel would be column 13, which belongs to the
        // frame.
        if (i < 12) {
            painter.fillRect(i + 1, i, 1, 1, kDarkBlue);
            painter.fillRect(i + 1, 15 - i, 1, 1, kDarkBlue);
        }
    }
    return pixmap;
}

}  // namespace bar_pictures

// ---------------------------------------------------------------------------------------------
// TSchalterForm

TSchalterForm::TSchalterForm()
    : QWidget(nullptr, Qt::Dialog | ui::kDialogBorder),
      SpeedButton1(new SpeedButton(this)),
      SpeedButton2(new SpeedButton(this)),
      SpeedButton3(new SpeedButton(this)),
      SpeedButton5(new SpeedButton(this)) {
    setObjectName(QStringLiteral("SchalterForm"));
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    SpeedButton5->setObjectName(QStringLiteral("SpeedButton5"));
    ui::SetCaption(this, QString());
    setFont(ui::SystemFont(16));
    resize(275, 31);

    SpeedButton1->setGeometry(10, 5, 31, 23);
    // The glyphs go in the order up, disabled, pressed, down, as for SpeedButton3 below; the last
    // two stay null here.
    SpeedButton1->SetGlyphs({bar_pictures::Diskette(false), bar_pictures::Diskette(true), {}, {}});

    SpeedButton2->setGeometry(65, 5, 31, 23);
    SpeedButton2->setText(QStringLiteral("AC"));

    // The hints button shows its own hint whatever the bar's switch says.
    SpeedButton3->setGeometry(120, 5, 31, 23);
    SpeedButton3->SetToggle(true);
    SpeedButton3->SetGlyphs({bar_pictures::HintsUp(), bar_pictures::HintsDisabled(),
                             bar_pictures::HintsPressed(), bar_pictures::HintsDown()});
    // Starts down to match showHint_, which starts as true. The click handler is connected only
    // further below, so it does not run for this.
    SpeedButton3->SetDown(true);
    SpeedButton3->SetParentShowHint(false);
    SpeedButton3->SetShowHint(true);

    SpeedButton5->setGeometry(230, 5, 31, 23);
    SpeedButton5->setText(QStringLiteral("i"));

    connect(SpeedButton1, &SpeedButton::clicked, this,
            ui::Handler([this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &SpeedButton::MouseUp, this,
            ui::Handler([this] { SpeedButton2MouseUp(); }));
    connect(SpeedButton2, &SpeedButton::clicked, this,
            ui::Handler([this] { SpeedButton2Click(); }));
    connect(SpeedButton3, &SpeedButton::clicked, this,
            ui::Handler([this] { SpeedButton3Click(); }));
    connect(SpeedButton3, &SpeedButton::DblClick, this,
            ui::Handler([this] { SpeedButton3DblClick(); }));
    connect(SpeedButton5, &SpeedButton::clicked, this,
            ui::Handler([this] { SpeedButton5Click(); }));

    ui::ScaleToScreen(this);
    // size() is the scaled size only after ScaleToScreen; fixed earlier, the window would be held
    // at 275 × 31.
    setFixedSize(size());
    ui::MoveOuter(this, QPoint(415, 97));
}

void TSchalterForm::SetShowHint(bool on) {
    showHint_ = on;
    for (SpeedButton* button : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton5}) {
        // SpeedButton3 has this flag off since the constructor, so it is passed over and can still
        // explain how to turn the hints back on.
        if (button->ParentShowHint()) {
            button->SetShowHint(on);
        }
    }
}

void TSchalterForm::SpeedButton1Click() {
    Form3->Open();
}

// Only hides the bar; the inputs are emptied by SpeedButton2Click, which hangs on the clicked
// signal.
void TSchalterForm::SpeedButton2MouseUp() {
    hide();
}

// Also called by TForm3::Button1Click to empty the main window before a stored entry is filled in.
// The birth data in Calc are not reset here.
void TSchalterForm::SpeedButton2Click() {
    Calc.CalcBlocked = true;
    // The fields' own change processing runs for every text emptied here; should anything fail,
    // the evaluation must not stay blocked.
    struct Unblock {
        ~Unblock() { Calc.CalcBlocked = false; }
    } unblock;

    // Opponents are counted from 1 to 30, and element 0 is not touched. The number and its text
    // field are cleared together so that they agree.
    for (std::size_t i = 1; i <= 30; ++i) {
        Calc.Gegner[i] = 0;
        GegnerEdit[i]->setText(QString());
    }
    Form1->DwzAltEdit->setText(QString());
    ui::FocusTo(Form1->DwzAltEdit);
    Calc.Runden = 0;
    Calc.PunkteManuell = false;
    Form2->hide();
    Calc.Punkte = 0;
    // The guard's destructor runs only when the function ends, after ShowResults. The flag is
    // therefore cleared here already, so that the results are shown with the evaluation released.
    Calc.CalcBlocked = false;
    ShowResults();
}

void TSchalterForm::SpeedButton3Click() {
    const bool on = SpeedButton3->Down();
    Form1->SetShowHint(on);
    // The hint names what the next click will do, not the present state: while hints are on it
    // reads "Hinweise aus".
    SpeedButton3->SetHint(on ? QStringLiteral("Hinweise aus") : QStringLiteral("Hinweise ein"));
    SetShowHint(on);
}

void TSchalterForm::SpeedButton3DblClick() {
    // ShowPicture swaps widgets inside the store window but does not open that window, so the
    // picture is seen only while the store is open.
    Form3->ShowPicture();
}

QString TSchalterForm::AboutText() {
    return QStringList{
        QStringLiteral("Pavona"),
        QStringLiteral("Version:1.71  (21.5.2000)"),
        QString(),
        QStringLiteral("Ein Rechner für die Deutsche Wertungszahl (DWZ)"),
        QStringLiteral("für Schachspieler und Turnierleiter."),
        QString(),
        QStringLiteral("Alte DWZ, Gegner und Punkte eingeben:"),
        QStringLiteral("Pavona zeigt Erwartungswert, Leistung,"),
        QStringLiteral("Niveau, neue DWZ und Differenz."),
        QStringLiteral("Die Mini-Datenbank hält Turniere"),
        QStringLiteral("in der Datei Pavona2.ini fest."),
    }
        .join(QLatin1Char('\n'));
}

void TSchalterForm::SpeedButton5Click() {
    QMessageBox box(QMessageBox::Information, QString(), AboutText(), QMessageBox::Ok, this);
    // Without this, Qt would guess from the text whether it is rich text; as plain text the line
    // breaks stay as they are.
    box.setTextFormat(Qt::PlainText);
    ui::SetCaption(&box, QString());
    box.exec();
}
