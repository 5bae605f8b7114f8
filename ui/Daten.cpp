/*
 * Runs the store window, which keeps named sets of the main window's inputs as lines in one
 * section of the settings file. Opening it fills the list from the file; after that, saving and
 * deleting change the file first and the list second. Saving and replacing collect the texts and
 * birth data, check them and build one entry string, while loading parses such a string and puts
 * it back into the main window's fields and Calc. The file also draws the picture that covers the
 * list for a moment after a double click on the hints button.
 */
#include "ui/Daten.h"

#include <QCollator>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <memory>
#include <string>
#include <utility>

#include "settings/IniText.h"
#include "settings/ProfileFile.h"
#include "settings/StoreEntry.h"
#include "ui/Btnunit.h"
#include "ui/Dwzform.h"
#include "ui/Globals.h"
#include "ui/Savnam.h"
#include "ui/Tdwzunit.h"
#include "ui/Toolkit.h"

namespace st = pavona::settings;
using ui::FromStd;
using ui::ToStd;

// Thrown by Load, Replace and Delete when no row is selected.
ListIndexError::ListIndexError() : Error("Listenindex außerhalb des zulässigen Bereichs") {}

namespace {

// Sorted as a reader expects: case and accents do not separate "Ärger" from "arg".
const QCollator& NameCollator() {
    // Built once, on the first comparison, and then shared, since sorting asks for it again and
    // again.
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::German, QLocale::Germany)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

class NameItem : public QListWidgetItem {
  public:
    // The null parent keeps the item out of any list until AddName inserts it. Given a list, the
    // base constructor would insert it while the object is not yet a NameItem, and sorting would
    // miss the operator< below.
    explicit NameItem(const QString& name) : QListWidgetItem(name, nullptr, UserType) {}
    bool operator<(const QListWidgetItem& other) const override {
        return NameCollator().compare(text(), other.text()) < 0;
    }
};

struct Inputs {
    std::string oldRating;
    std::array<std::string, 30> opponents;
    st::BirthData birth;
};

Inputs MainWindowInputs() {
    Inputs in;
    in.oldRating = ToStd(Form1->DwzAltEdit->text());
    for (int i = 1; i <= 30; ++i) {
        // The fields count from 1 and the array from 0: field 30 goes to opponents[29].
        in.opponents[i - 1] = ToStd(GegnerEdit[i]->text());
    }
    // The values are matched by position, so year, month, day and TIndex must keep this order.
    in.birth = {Calc.GebJahr, Calc.GebMonat, Calc.GebTag, Calc.TIndex};
    return in;
}

// The entry for the main window's inputs; refused before anything is written when the format
// cannot hold them.
std::string EntryFromMainWindow() {
    const Inputs in = MainWindowInputs();
    st::CheckStorable(in.oldRating, in.opponents, in.birth);
    return st::BuildEntry(in.oldRating, in.opponents, in.birth);
}

}  // namespace

TForm3::TForm3()
    : ListBox1(new QListWidget(this)),
      Button1(new QPushButton(QStringLiteral("Laden"), this)),
      Button2(new QPushButton(QStringLiteral("Speichern"), this)),
      Button3(new QPushButton(QStringLiteral("Ersetzen"), this)),
      Button5(new QPushButton(QStringLiteral("OK"), this)),
      LoeschenButton(new QPushButton(QStringLiteral("Löschen"), this)),
      Image1(new QLabel(this)),
      Timer1(new QTimer(this)) {
    setWindowFlags(Qt::Dialog | ui::kDialogBorder);
    ui::SetCaption(this, QStringLiteral("Speicher"));
    setFont(ui::SystemFont(16));

    const std::pair<QObject*, const char*> names[] = {
        {ListBox1, "ListBox1"}, {Button1, "Button1"}, {Button2, "Button2"},
        {Button3, "Button3"},   {Button5, "Button5"}, {LoeschenButton, "LoeschenButton"},
        {Image1, "Image1"},     {Timer1, "Timer1"},
    };
    for (const auto& [object, name] : names) {
        object->setObjectName(QString::fromLatin1(name));
    }
    ListBox1->setGeometry(2, 2, 159, 241);
    // With sorting on, each added item goes straight to its place, so a name's row is not the
    // order in which it was added.
    ListBox1->setSortingEnabled(true);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    Button1->setGeometry(170, 10, 101, 31);
    Button2->setGeometry(170, 50, 101, 31);
    Button2->setFont(ui::SystemFont(17));
    Button3->setGeometry(170, 90, 101, 31);
    LoeschenButton->setGeometry(170, 130, 101, 31);
    Button5->setGeometry(170, 212, 101, 31);
    Button5->setEnabled(false);
    Image1->setGeometry(0, 0, 121, 161);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->hide();
    // The picture lies over the top left part of the list and must be above it in the stacking
    // order.
    Image1->raise();
    Timer1->setInterval(1000);

    // The keyboard order differs from the order on screen: Button5 comes before LoeschenButton
    // although it sits below it.
    setTabOrder(ListBox1, Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button3);
    setTabOrder(Button3, Button5);
    setTabOrder(Button5, LoeschenButton);

    setFixedSize(274, 247);
    // The positions and sizes above are unscaled, so scaling has to follow the last of them.
    ui::ScaleToScreen(this);

    connect(Button1, &QPushButton::clicked, this, ui::Handler([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, ui::Handler([this] { Button2Click(); }));
    connect(Button3, &QPushButton::clicked, this, ui::Handler([this] { Button3Click(); }));
    connect(LoeschenButton, &QPushButton::clicked, this,
            ui::Handler([this] { LoeschenButtonClick(); }));
    connect(Timer1, &QTimer::timeout, this, ui::Handler([this] { Timer1Timer(); }));
}

void TForm3::Open() {
    const QRect main = ui::OuterGeometry(Form1);
    // Places the window against the main window's right edge with the lower edges level. A main
    // window at top 100 and 400 high with a store window 280 high gives a top of 100 + 400 - 280 =
    // 220.
    ui::MoveOuter(this, QPoint(ui::RightOf(Form1),
                               main.top() + main.height() - ui::OuterGeometry(this).height()));
    show();
    raise();
    activateWindow();

    // The list is rebuilt from the file at each opening, so lines changed elsewhere in the
    // meantime show up.
    ListBox1->clear();
    for (const std::string& key :
         st::ProfileFile(SettingsFilePath()).ReadSection(st::kStoreSection)) {
        AddName(FromStd(key));
    }
    if (ListBox1->count() == 0) {
        Button1->setEnabled(false);
        Button3->setEnabled(false);
        LoeschenButton->setEnabled(false);
    } else {
        ListBox1->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    }
}

void TForm3::ShowPicture() {
    // Drawn when first shown: start-up does not need it. It follows the window's scale so that
    // it fills its place as designed.
    if (Image1->pixmap().isNull()) {
        // 121 is the label's unscaled width from the constructor. A label now 242 wide gives a
        // scale of 2 and a picture of 240 × 314.
        const double scale = Image1->width() / 121.0;
        Image1->setPixmap(DrawStorePicture(QSize(qRound(120 * scale), qRound(157 * scale))));
    }
    Image1->show();
    ListBox1->hide();
    // Enabling a running timer does not start its interval again: the picture goes with the
    // tick that the first double click started.
    if (!Timer1->isActive()) {
        Timer1->start();
    }
}

// Load: the entry is read before the main window is cleared, so that a failure loses nothing.
void TForm3::Button1Click() {
    const std::optional<QString> name = SelectedName();
    if (!name) {
        throw ListIndexError();
    }
    const st::EntryContents entry = st::ReadEntry(
        st::ProfileFile(SettingsFilePath()).ReadString(st::kStoreSection, ToStd(*name), ""));

    // Must come before the fields are filled, as it empties all of them. It also keeps opponents
    // of the previous set from remaining in fields the entry does not mention.
    SchalterForm->SpeedButton2Click();
    Form1->DwzAltEdit->setText(FromStd(entry.oldRatingText));
    for (const auto& [field, text] : entry.opponents) {
        // Field numbers come from the file's text, so those outside 1 to 30 are passed over rather
        // than used as an index.
        if (field >= 1 && field <= 30) {
            GegnerEdit[field]->setText(FromStd(text));
        }
    }
    // An entry without birth data leaves the present values in Calc untouched.
    if (entry.birth) {
        Calc.GebJahr = entry.birth->GebJahr;
        Calc.GebMonat = entry.birth->GebMonat;
        Calc.GebTag = entry.birth->GebTag;
        Calc.TIndex = entry.birth->TIndex;
    }
    // Comes last because the birth data are set directly in Calc, after the fields have been
    // filled.
    RecalculateE();
}

// Save: asks the name; a name already listed (as the file matches names) keeps its one line.
void TForm3::Button2Click() {
    // Built before the dialog opens, so inputs that cannot be stored are refused before the user
    // has typed a name.
    const std::string value = EntryFromMainWindow();

    const QRect main = ui::OuterGeometry(Form1);
    const QRect dialog = ui::OuterGeometry(SaveName);
    // Centres the dialog on the main window's right edge, a third of the way down. With the main
    // window at left 100 and 600 wide and a dialog 200 wide, x is 100 + 600 - 100 = 600, and the
    // dialog spans 600 to 800 around the edge at 700.
    ui::MoveOuter(SaveName, QPoint(main.left() + main.width() - dialog.width() / 2,
                                   main.top() + main.height() / 3));
    const int result = SaveName->exec();
    if (result == 1 && !SaveName->SaveNameEdit->text().isEmpty()) {
        SaveName->hide();
        // The edit field is only tested for being empty; the name itself is taken from the global
        // SpeicherName and checked before it becomes a key.
        const QString name = FromStd(st::CheckedEntryName(ToStd(SpeicherName)));
        st::ProfileFile(SettingsFilePath()).WriteString(st::kStoreSection, ToStd(name), value);
        if (!IsListed(name)) {
            AddName(name);
        }
        LoeschenButton->setEnabled(true);
    }
    // Reached after a cancelled dialog too, so the buttons follow whether the list holds anything,
    // not whether something was saved.
    if (ListBox1->count() > 0) {
        Button1->setEnabled(true);
        Button3->setEnabled(true);
        LoeschenButton->setEnabled(true);
        ListBox1->setCurrentRow(ListBox1->count() - 1, QItemSelectionModel::ClearAndSelect);
    }
}

// Overwrites the selected entry with the present inputs without asking for a name. The list needs
// no change, as the name is in it already.
void TForm3::Button3Click() {
    const std::optional<QString> name = SelectedName();
    if (!name) {
        throw ListIndexError();
    }
    SpeicherName = AsSpeicherName(*name);
    const std::string value = EntryFromMainWindow();
    const std::string key = st::CheckedEntryName(ToStd(SpeicherName));
    st::ProfileFile(SettingsFilePath()).WriteString(st::kStoreSection, key, value);
}

void TForm3::LoeschenButtonClick() {
    const std::optional<QString> name = SelectedName();
    if (!name) {
        throw ListIndexError();
    }
    // The file goes first: if this throws, the name stays in the list, which still matches the
    // file.
    st::RemoveEntryLine(SettingsFilePath(), ToStd(*name));

    // takeItem hands ownership to the caller, so the item has to be deleted here.
    std::unique_ptr<QListWidgetItem>(ListBox1->takeItem(ListBox1->currentRow())).reset();
    // Removing the current row makes Qt move on to a neighbour. Clearing that keeps a further
    // action from hitting an entry the user did not choose.
    SelectNone();
    LoeschenButton->setEnabled(false);
    if (ListBox1->count() == 0) {
        Button1->setEnabled(false);
        Button3->setEnabled(false);
    }
    Form1->Timer1->start();
}

void TForm3::Timer1Timer() {
    Image1->hide();
    ListBox1->show();
    // The timer repeats by itself; stopping it makes it fire once per showing and lets ShowPicture
    // start a full interval next time.
    Timer1->stop();
}

std::optional<QString> TForm3::SelectedName() const {
    // Asks for the selection, not the current row, since a row can be current without being
    // selected.
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    if (selected.isEmpty()) {
        return std::nullopt;
    }
    return selected.front()->text();
}

void TForm3::AddName(const QString& name) {
    // The list takes ownership of the item in addItem, and LoeschenButtonClick takes it back.
    auto* item = new NameItem(name);
    item->setSizeHint(QSize(0, ui::Scaled(20, ListBox1)));
    ListBox1->addItem(item);
}

// Listed already as the file matches names.
bool TForm3::IsListed(const QString& name) const {
    const std::string key = ToStd(name);
    for (int row = 0; row < ListBox1->count(); ++row) {
        // Compares by the file's rule and not by the collator that sorts the list, because the
        // file decides whether two names share a line.
        if (st::ini::NamesEqual(ToStd(ListBox1->item(row)->text()), key)) {
            return true;
        }
    }
    return false;
}

void TForm3::SelectNone() {
    ListBox1->clearSelection();
    // clearSelection alone would leave a current row behind; -1 removes that as well.
    ListBox1->setCurrentRow(-1, QItemSelectionModel::Clear);
}

// A white king on the board's last ranks, under a night-blue sky.
QPixmap DrawStorePicture(QSize size) {
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // All coordinates below are on a plane of 120 × 157, whatever size is asked for. The sky fills
    // it down to 117 and two rows of 20 fill the rest, so no pixel of the new pixmap stays
    // undefined.
    p.scale(size.width() / 120.0, size.height() / 157.0);

    QLinearGradient sky(0, 0, 0, 117);
    sky.setColorAt(0, QColor(10, 40, 80));
    sky.setColorAt(1, QColor(20, 100, 110));
    p.fillRect(QRectF(0, 0, 120, 117), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 250, 220));
    for (const QPointF star : {QPointF(14, 16), QPointF(100, 10), QPointF(24, 60), QPointF(104, 48),
                               QPointF(88, 86), QPointF(10, 98)}) {
        p.drawEllipse(star, 1.1, 1.1);
    }

    const QColor light(240, 217, 181);
    const QColor dark(181, 136, 99);
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 6; ++col) {
            // An even sum of row and column is light, so the upper row begins light and the lower
            // one dark. Six squares of 20 make the full width of 120.
            p.fillRect(QRectF(col * 20, 117 + row * 20, 20, 20), (row + col) % 2 ? dark : light);
        }
    }

    // The gradient runs across the whole figure from x = 30 to 90, so every part drawn with this
    // brush is shaded as if lit from the left.
    QLinearGradient ivory(30, 0, 90, 0);
    ivory.setColorAt(0, QColor(255, 255, 250));
    ivory.setColorAt(0.6, QColor(235, 228, 210));
    ivory.setColorAt(1, QColor(190, 180, 160));
    p.setBrush(ivory);
    p.setPen(QPen(QColor(30, 30, 30), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));

    QPainterPath cross;
    // The two bars overlap; the default odd-even rule would leave a hole where they cross.
    // simplified() then merges them, so the pen draws no lines inside the cross.
    cross.setFillRule(Qt::WindingFill);
    cross.addRoundedRect(QRectF(56.5, 6, 7, 26), 1.5, 1.5);
    cross.addRoundedRect(QRectF(49, 12, 22, 7), 1.5, 1.5);
    p.drawPath(cross.simplified());

    QPainterPath head;
    // The curves mirror each other around x = 60: 47 and 73, 30 and 90, 34 and 86. A change on one
    // side needs its counterpart.
    head.moveTo(47, 66);
    head.cubicTo(30, 52, 34, 32, 60, 34);
    head.cubicTo(86, 32, 90, 52, 73, 66);
    head.closeSubpath();
    p.drawPath(head);

    QPainterPath body;
    body.moveTo(48, 72);
    body.quadTo(47, 96, 36, 112);
    body.lineTo(84, 112);
    body.quadTo(73, 96, 72, 72);
    body.closeSubpath();
    p.drawPath(body);

    // Drawn after head and body to cover the gap between them: the head ends at 66, the body
    // starts at 72, and this band spans 64 to 72. The two bands below overlap the body's foot and
    // each other in the same way.
    p.drawRoundedRect(QRectF(42, 64, 36, 8), 3, 3);
    p.drawRoundedRect(QRectF(31, 110, 58, 9), 3, 3);
    p.drawRoundedRect(QRectF(26, 118, 68, 9), 3, 3);

    return pixmap;
}
