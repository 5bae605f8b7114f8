// The game store window: open, load, save, replace, delete and the picture, on the real windows
// and a fresh Pavona2.ini in the test's own directory.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <initializer_list>
#include <utility>

#include "tests/ui/Fixture.h"
#include "tests/ui/SavnamDialog.h"
#include "ui/Daten.h"
#include "ui/Dwzform.h"
#include "ui/Globals.h"
#include "ui/Savnam.h"
#include "ui/Tdwzunit.h"
#include "ui/Toolkit.h"

namespace {

// Exercises the store window against a real ini file, from the button click to the exact bytes on
// disk and back into the input fields. Tests put inputs into the main window and birth data into
// the shared Calc, open the store and press its buttons; the name dialog is answered while it is
// open. Messages to the user collect in the fixture's error list, so most tests check that list
// together with the file, the listed names and the selection. Deleting also starts a timer of the
// main window that unlocks the delete button, which some tests must wait for.
const QString kNoSelection = "Listenindex außerhalb des zulässigen Bereichs";

QStringList Listed() {
    QStringList names;
    for (int row = 0; row < Form3->ListBox1->count(); ++row) {
        names << Form3->ListBox1->item(row)->text();
    }
    return names;
}

// No selection gives an empty string, so callers can compare without handling the missing case.
QString Selected() {
    return Form3->SelectedName().value_or(QString());
}

// Enabled states of "Laden", "Ersetzen" and "Löschen".
std::array<bool, 3> Buttons() {
    return {Form3->Button1->isEnabled(), Form3->Button3->isEnabled(),
            Form3->LoeschenButton->isEnabled()};
}
constexpr std::array<bool, 3> kAllEnabled{true, true, true};
constexpr std::array<bool, 3> kAllDisabled{false, false, false};

// Touches only the fields that are named; the others keep their text. Use ClearInputs first if
// they have to be empty.
void SetInputs(const QString& oldRating, std::initializer_list<std::pair<int, QString>> opponents) {
    Form1->DwzAltEdit->setText(oldRating);
    for (const auto& [field, text] : opponents) {
        GegnerEdit[field]->setText(text);
    }
}

void ClearInputs() {
    Form1->DwzAltEdit->clear();
    for (int field = 1; field <= 30; ++field) {
        GegnerEdit[field]->clear();
    }
}

// Writes straight into Calc without a field or handler, so nothing is recalculated. A test that
// needs matching coefficients has to compute them itself.
void SetBirth(int year, int month, int day, int index) {
    Calc.GebJahr = year;
    Calc.GebMonat = month;
    Calc.GebTag = day;
    Calc.TIndex = index;
}

// Fails unless exactly one entry has the name, which also catches doubled list lines.
void Select(const QString& name) {
    const auto items = Form3->ListBox1->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << name.toStdString();
    Form3->ListBox1->setCurrentItem(items.front());
}

// Saves through the dialog, answered with the given typing; returns whether it came up.
bool SaveAs(const QString& typed) {
    // The click blocks while the dialog is open, so the typing is passed along as a function. If
    // the save is refused before the dialog, the function does not run and the result is false.
    return WithNameDialog([] { Form3->Button2->click(); },
                          [&] {
                              TypeIntoFocus(typed);
                              PressInFocus(Qt::Key_Return);
                          });
}

// Writes beyond a few bytes fail in this process, as on a full disk; root is no exception.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        // By default SIGXFSZ ends the process. With the signal ignored, the write returns an error
        // that the program can report.
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        // Lowers only the soft limit. The hard limit stays as it was, so the destructor may raise
        // the soft one again without special rights.
        const rlimit limit{bytes, old_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit goes back first, so that no write can meet the small limit with the default
        // signal handling in force.
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }
    // A copy would restore the limit and the handler a second time, perhaps while another limit is
    // meant to hold.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

class StoreTest : public WindowTest {
  protected:
    QByteArray IniText() const {
        // Opened without text mode, so the line ends are compared as the bytes in the file. A file
        // that cannot be opened gives the same empty result as an empty one.
        QFile file(IniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(StoreTest, OpensBesideTheMainWindowWithTheNamesSorted) {
    WriteIni(
        "[Daten]\r\nZug=2500 102020110\r\nÄrger=2500 102020110\r\n"
        "apfel=2500 102020110\r\nBauer=2500 102020110\r\n");
    Form3->Open();
    EXPECT_TRUE(Form3->isVisible());
    EXPECT_EQ(Form3->windowTitle(), "Speicher");
    const QRect main = ui::OuterGeometry(Form1);
    const QRect store = ui::OuterGeometry(Form3);
    EXPECT_EQ(store.left(), ui::RightOf(Form1));
    EXPECT_EQ(store.bottom(), main.bottom());

    // The file has them as Zug, Ärger, apfel, Bauer. The order ignores case and puts Ä with A;
    // sorting by character code would move "apfel" behind "Zug".
    EXPECT_EQ(Listed(), (QStringList{"apfel", "Ärger", "Bauer", "Zug"}));
    EXPECT_EQ(Selected(), "apfel");
    EXPECT_EQ(Buttons(), kAllEnabled);
    EXPECT_TRUE(Form3->Button2->isEnabled());
    EXPECT_FALSE(Form3->Button5->isEnabled());
    EXPECT_FALSE(Form3->Image1->isVisible());
}

TEST_F(StoreTest, AnEmptyStoreDisablesLoadReplaceDeleteAndOpeningEnablesNone) {
    Form3->Open();
    EXPECT_TRUE(Listed().isEmpty());
    EXPECT_EQ(Buttons(), kAllDisabled);
    EXPECT_TRUE(Form3->Button2->isEnabled());

    Form3->close();
    // The file gets an entry while the window is closed. Opening reads it into the list and
    // selects it, but the three buttons stay disabled from the time before.
    WriteIni("[Daten]\r\nBlitz=2500 102020110\r\n");
    Form3->Open();
    EXPECT_EQ(Listed(), QStringList{"Blitz"});
    EXPECT_EQ(Selected(), "Blitz");
    EXPECT_EQ(Buttons(), kAllDisabled);
}

TEST_F(StoreTest, SavedInputsLoadBackWithTheOpponentsPacked) {
    SetBirth(1975, 3, 15, 10);
    // Field 2 is left empty so that loading can show the gap closing.
    SetInputs("1500", {{1, "1600"}, {3, "1700"}});
    // SetBirth bypasses the handlers, so both coefficients are computed here before one is kept
    // for comparison.
    pavona::CalcJKoeff(Calc);
    pavona::CalcEKoeff(Calc);
    const auto savedE = Calc.EKoeff;
    const double defaultPoints = Calc.Punkte;
    Form1->SpinButton2UpClick();  // points set by hand are not stored
    Form3->Open();

    QPoint dialogAt;
    ASSERT_TRUE(WithNameDialog([] { Form3->Button2->click(); },
                               [&] {
                                   // The position is taken while the dialog is open, since that is
                                   // when it matters.
                                   dialogAt = ui::OuterGeometry(SaveName).topLeft();
                                   TypeIntoFocus("turnier");
                                   PressInFocus(Qt::Key_Return);
                               }));
    const QRect main = ui::OuterGeometry(Form1);
    const QRect dialog = ui::OuterGeometry(SaveName);
    // The dialog is centred on the right edge of the main window, a third of the way down.
    EXPECT_EQ(dialogAt, QPoint(main.left() + main.width() - dialog.width() / 2,
                               main.top() + main.height() / 3));
    // Ratings are stored plus 1000, so 1500 becomes 2500. The last number joins year - 1960, month
    // + 10, day + 10 and index + 100: 15, 13, 25 and 110 for 15 March 1975 with index 10. The
    // typed "turnier" gets a capital first letter.
    EXPECT_EQ(IniText(), "[Daten]\r\nTurnier=2500 2600 2700 151325110\r\n");
    EXPECT_EQ(Listed(), QStringList{"Turnier"});
    EXPECT_EQ(Selected(), "Turnier");
    EXPECT_EQ(Buttons(), kAllEnabled);

    // Different values everywhere, so that loading has to replace them all and also empty field 5,
    // which the entry does not fill.
    SetInputs("1800", {{2, "1900"}, {5, "2000"}});
    SetBirth(2012, 1, 2, 5);
    Form3->Button1->click();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(Form1->DwzAltEdit->text(), "1500");
    EXPECT_EQ(GegnerEdit[1]->text(), "1600");
    EXPECT_EQ(GegnerEdit[2]->text(), "1700");
    for (int field = 3; field <= 30; ++field) {
        EXPECT_TRUE(GegnerEdit[field]->text().isEmpty()) << field;
    }
    EXPECT_EQ(Calc.GebJahr, 1975);
    EXPECT_EQ(Calc.GebMonat, 3);
    EXPECT_EQ(Calc.GebTag, 15);
    EXPECT_EQ(Calc.TIndex, 10);
    // Matches only if loading recalculated with the stored birth date instead of the one set just
    // above.
    EXPECT_EQ(Calc.EKoeff, savedE);
    EXPECT_EQ(Calc.Runden, 2);
    EXPECT_FALSE(Calc.PunkteManuell);
    EXPECT_EQ(Calc.Punkte, defaultPoints);
    EXPECT_EQ(Form1->RundenEdit->text(), "2");
}

TEST_F(StoreTest, OpponentsOfBothWindowsComeBackInOrder) {
    SetBirth(1970, 10, 10, 10);
    // The fields are spread over both windows with gaps between them. They have to come back in
    // fields 1 to 5, in the same order.
    SetInputs("1500", {{2, "1401"}, {9, "1402"}, {10, "1403"}, {17, "1404"}, {30, "1405"}});
    Form3->Open();
    ASSERT_TRUE(SaveAs("Liga"));
    EXPECT_EQ(IniText(), "[Daten]\r\nLiga=2500 2401 2402 2403 2404 2405 102020110\r\n");

    // Emptied first, so that whatever stands in the fields afterwards comes from the file.
    ClearInputs();
    Form3->Button1->click();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    const QString expected[] = {"1401", "1402", "1403", "1404", "1405"};
    for (int field = 1; field <= 30; ++field) {
        EXPECT_EQ(GegnerEdit[field]->text(), field <= 5 ? expected[field - 1] : QString()) << field;
    }
    EXPECT_EQ(Calc.Runden, 5);
}

TEST_F(StoreTest, LeavingTheDialogWithoutANameWritesNothing) {
    const QByteArray file = "[Daten]\r\nA1=2500 102020110\r\nB2=2600 102020110\r\n";
    // Four ways out of the dialog. The last two type a name first, which has to be dropped.
    const std::pair<const char*, std::function<void()>> answers[] = {
        {"Enter with no name", [] { PressInFocus(Qt::Key_Return); }},
        {"OK with no name", [] { QTest::mouseClick(SaveName->OkButton, Qt::LeftButton); }},
        {"Cancel",
         [] {
             TypeIntoFocus("Neu");
             QTest::mouseClick(SaveName->CancelButton, Qt::LeftButton);
         }},
        {"the frame's close",
         [] {
             TypeIntoFocus("Neu");
             SaveName->close();
         }},
    };
    WriteIni(file);
    SetInputs("1500", {{1, "1600"}});
    for (const auto& [what, answer] : answers) {
        SCOPED_TRACE(what);
        // A name left from an earlier round would turn an answer without a name into a real save.
        SaveName->SaveNameEdit->clear();
        Form3->Open();
        ASSERT_EQ(Selected(), "A1");
        EXPECT_TRUE(WithNameDialog([] { Form3->Button2->click(); }, answer));
        EXPECT_EQ(IniText(), file);
        EXPECT_EQ(Listed(), (QStringList{"A1", "B2"}));
        // The selection moves from the first to the last name even though nothing was saved.
        EXPECT_EQ(Selected(), "B2");
        EXPECT_EQ(Buttons(), kAllEnabled);
    }
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(StoreTest, SavingAListedNameReplacesItsEntryAndKeepsOneLine) {
    WriteIni("[Daten]\r\nTurnier=2500 102020110\r\nZug=2600 102020110\r\n");
    SetBirth(1970, 10, 10, 10);
    SetInputs("1600", {{1, "1700"}});
    Form3->Open();
    // Names match without regard to case. The entry is overwritten in place, and the spelling
    // already in the file is kept.
    ASSERT_TRUE(SaveAs("TURNIER"));
    EXPECT_EQ(IniText(), "[Daten]\r\nTurnier=2600 2700 102020110\r\nZug=2600 102020110\r\n");
    EXPECT_EQ(Listed(), (QStringList{"Turnier", "Zug"}));
    // The last name in the list is selected afterwards, not the one just saved.
    EXPECT_EQ(Selected(), "Zug");
}

TEST_F(StoreTest, NamesKeepTheirUmlautsAndLoseTheirOuterBlanks) {
    SetBirth(1970, 10, 10, 10);
    SetInputs("1500", {});
    Form3->Open();
    ASSERT_TRUE(SaveAs("  Übung Größe  "));
    // Stored as "Ärger": the capital first letter applies to umlauts too. The later "ÄRGER" then
    // has to find this entry and change its rating from 2500 to 2600.
    ASSERT_TRUE(SaveAs("ärger"));
    SetInputs("1600", {});
    ASSERT_TRUE(SaveAs("ÄRGER"));  // the same name to the file
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(
        IniText(),
        QString("[Daten]\r\nÜbung Größe=2500 102020110\r\nÄrger=2600 102020110\r\n").toUtf8());
    // The list is sorted, while the file above keeps the order in which the entries were saved.
    EXPECT_EQ(Listed(), (QStringList{"Ärger", "Übung Größe"}));

    Form3->Open();
    EXPECT_EQ(Listed(), (QStringList{"Ärger", "Übung Größe"}));
    Select("Übung Größe");
    Form3->Button1->click();
    EXPECT_EQ(Form1->DwzAltEdit->text(), "1500");
}

TEST_F(StoreTest, ReplaceOverwritesTheSelectedEntryOnly) {
    WriteIni("[Daten]\r\nA1=2500 102020110\r\nB2=2600 102020110\r\n");
    SetBirth(1980, 1, 2, 7);
    // The old rating is left empty on purpose, to show how the entry records that.
    SetInputs("", {{1, "1234"}});
    Form3->Open();
    Select("B2");
    Form3->Button3->click();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(SpeicherName, "B2");
    // An empty old rating is stored as 9998, and 1234 becomes 2234. The birth data give 1980 -
    // 1960 = 20, 1 + 10 = 11, 2 + 10 = 12 and 7 + 100 = 107.
    EXPECT_EQ(IniText(), "[Daten]\r\nA1=2500 102020110\r\nB2=9998 2234 201112107\r\n");
    EXPECT_EQ(Listed(), (QStringList{"A1", "B2"}));
    EXPECT_EQ(Selected(), "B2");
    EXPECT_EQ(Buttons(), kAllEnabled);
}

TEST_F(StoreTest, DeletingTheOnlyEntryLeavesOnlySaving) {
    WriteIni("[Daten]\r\nBlitz=2500 102020110\r\n");
    Form3->Open();
    Form3->LoeschenButton->click();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_TRUE(Listed().isEmpty());
    EXPECT_EQ(Buttons(), kAllDisabled);
    EXPECT_TRUE(Form3->Button2->isEnabled());
    EXPECT_TRUE(Form1->Timer1->isActive());
    // The main window's tick normally unlocks deleting again. With an empty list it must not, so
    // the buttons are checked once more after it.
    ASSERT_TRUE(QTest::qWaitFor([] { return !Form1->Timer1->isActive(); }));
    EXPECT_EQ(Buttons(), kAllDisabled);
    EXPECT_FALSE(IniText().contains("Blitz"));
    EXPECT_TRUE(IniText().contains("LoeschenCount=1"));
}

TEST_F(StoreTest, DeletingOneOfSeveralLocksDeleteUntilTheMainWindowsTick) {
    WriteIni("[Daten]\r\nA1=2500 102020110\r\nB2=2600 102020110\r\nC3=2700 102020110\r\n");
    Form3->Open();
    Select("B2");
    Form3->LoeschenButton->click();
    EXPECT_EQ(Listed(), (QStringList{"A1", "C3"}));
    // Deleting leaves no name selected, yet load and replace stay enabled, so they have to cope
    // with a missing selection.
    EXPECT_TRUE(Selected().isEmpty());
    EXPECT_EQ(Buttons(), (std::array<bool, 3>{true, true, false}));
    EXPECT_TRUE(Form1->Timer1->isActive());
    ASSERT_TRUE(QTest::qWaitFor([] { return Form3->LoeschenButton->isEnabled(); }));
    EXPECT_FALSE(Form1->Timer1->isActive());
    const QByteArray file = IniText();
    // Compares only the beginning, as a delete also writes a LoeschenCount value to the file.
    EXPECT_TRUE(file.startsWith("[Daten]\r\nA1=2500 102020110\r\nC3=2700 102020110\r\n"));
    EXPECT_FALSE(file.contains("B2"));
}

// With no name selected: the message, and nothing changed; load keeps the main window as it is.
TEST_F(StoreTest, WithNoNameSelectedLoadReplaceAndDeleteChangeNothing) {
    WriteIni("[Daten]\r\nA1=2500 102020110\r\nB2=2600 102020110\r\n");
    Form3->Open();
    // Opening selects the first name, A1. Deleting it is how the test gets a filled list with
    // nothing selected.
    Form3->LoeschenButton->click();
    // The delete button is locked until the tick, and a click on a disabled button would do
    // nothing and report nothing.
    ASSERT_TRUE(QTest::qWaitFor([] { return Form3->LoeschenButton->isEnabled(); }));
    ASSERT_TRUE(Selected().isEmpty());
    SetInputs("1700", {{1, "1800"}});
    // Read after the delete, because that has already changed the file.
    const QByteArray file = IniText();

    for (QPushButton* button : {Form3->Button1, Form3->Button3, Form3->LoeschenButton}) {
        SCOPED_TRACE(button->text().toStdString());
        errors.clear();
        button->click();
        EXPECT_EQ(errors, QStringList{kNoSelection});
        EXPECT_EQ(IniText(), file);
        EXPECT_EQ(Listed(), QStringList{"B2"});
        EXPECT_EQ(Form1->DwzAltEdit->text(), "1700");
        EXPECT_EQ(GegnerEdit[1]->text(), "1800");
    }
}

TEST_F(StoreTest, AListedNameWithoutAKeyLoadsAsAnEmptyEntry) {
    WriteIni("[Daten]\r\nA1=2500 102020110\r\nGeist=2600 102020110\r\n");
    Form3->Open();
    // Rewrites the file behind the open window, so the list still shows a name whose key is gone.
    WriteIni("[Daten]\r\nA1=2500 102020110\r\n");
    SetBirth(1985, 5, 6, 8);
    SetInputs("1700", {{1, "1800"}});
    Select("Geist");
    Form3->Button1->click();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    // The missing entry empties the rating fields, but it carries no birth data, so the values set
    // above stay in Calc.
    EXPECT_TRUE(Form1->DwzAltEdit->text().isEmpty());
    EXPECT_TRUE(GegnerEdit[1]->text().isEmpty());
    EXPECT_EQ(Calc.GebJahr, 1985);
    EXPECT_EQ(Calc.GebMonat, 5);
    EXPECT_EQ(Calc.GebTag, 6);
    EXPECT_EQ(Calc.TIndex, 8);
}

// What the entry format cannot hold is refused before anything is written.
TEST_F(StoreTest, RefusedInputsAndNamesWriteNothing) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        QString typedName;  // empty: the dialog must not come up
        QString message;    // empty: any message
    };
    // Shifted by the format, 9000 would become 10000 and -1 would become 999, so neither keeps
    // four digits. Year 1950 would give -10, and index 900 would give 1000 where three digits are
    // expected.
    const Case cases[] = {
        {"no integer", [] { SetInputs("15x", {}); }, "", "'15x' ist kein gültiger Integerwert"},
        {"old rating 9000", [] { SetInputs("9000", {}); }, "", ""},
        {"old rating -1", [] { SetInputs("-1", {}); }, "", ""},
        {"opponent 8998",
         [] {
             // Plus 1000 this would be 9998, the number that marks an empty old rating.
             SetInputs("1500", {{1, "8998"}});
         },
         "", ""},
        {"birth year 1950", [] { SetBirth(1950, 10, 10, 10); }, "", ""},
        {"index 900", [] { SetBirth(1970, 10, 10, 900); }, "", ""},
        {"equals sign", [] {}, "a=b", ""},
        {"section bracket", [] {}, "[Daten]", ""},
        {"comment", [] {}, ";alt", ""},
        {"blanks only", [] {}, "   ", ""},
    };
    const QByteArray file = "[Daten]\r\nA1=2500 102020110\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteIni(file);
        // Each round starts from inputs that can be saved, so that the one change made by setUp is
        // the only reason for a refusal.
        SetBirth(1970, 10, 10, 10);
        ClearInputs();
        SetInputs("1500", {});
        c.setUp();
        Form3->Open();
        // Cleared after opening, so that only the messages of the save are counted.
        errors.clear();
        const bool shown = SaveAs(c.typedName);
        // Bad inputs are refused before the dialog opens, bad names only after they have been
        // typed.
        EXPECT_EQ(shown, !c.typedName.isEmpty());
        ASSERT_EQ(errors.size(), 1);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(errors.front(), c.message);
        }
        EXPECT_EQ(IniText(), file);
        EXPECT_EQ(Listed(), QStringList{"A1"});

        if (c.typedName.isEmpty()) {  // replace refuses the same inputs
            errors.clear();
            Select("A1");
            Form3->Button3->click();
            EXPECT_EQ(errors.size(), 1);
            EXPECT_EQ(IniText(), file);
        }
    }
}

TEST_F(StoreTest, AFailingWriteKeepsTheFileAndTheList) {
    const QByteArray file = "[Daten]\r\nA1=2500 102020110\r\nB2=2600 102020110\r\n";
    WriteIni(file);
    SetBirth(1970, 10, 10, 10);
    SetInputs("1600", {});  // differs from both entries, so that every write has work
    Form3->Open();
    const QString message = QString("Kann nicht nach %1 schreiben").arg(IniPath());
    {
        // Even the file after the delete is longer than 16 bytes, so none of the three writes can
        // succeed. The limit ends with the block, before the results are checked.
        FileSizeLimit full(16);
        ASSERT_TRUE(SaveAs("Neu"));
        Select("A1");
        Form3->Button3->click();
        Select("B2");
        Form3->LoeschenButton->click();
    }
    ASSERT_EQ(errors.size(), 3) << errors.join('\n').toStdString();
    EXPECT_EQ(errors[0], message);
    EXPECT_EQ(errors[1], message);
    EXPECT_EQ(IniText(), file);
    EXPECT_EQ(Listed(), (QStringList{"A1", "B2"}));
    // The failed delete must not lock the delete button as a successful one does.
    EXPECT_EQ(Buttons(), kAllEnabled);
}

TEST_F(StoreTest, ADirectoryInTheFilesPlaceIsReportedOnSave) {
    // A directory with the file's name can be neither read nor written as a file. Opening shows an
    // empty list without complaint; only saving reports it.
    ASSERT_TRUE(QDir(dir.path()).mkdir("Pavona2.ini"));
    Form3->Open();
    EXPECT_TRUE(Listed().isEmpty());
    SetInputs("1500", {});
    ASSERT_TRUE(SaveAs("Neu"));
    EXPECT_EQ(errors, QStringList{QString("Kann nicht nach %1 schreiben").arg(IniPath())});
    EXPECT_TRUE(Listed().isEmpty());
    EXPECT_TRUE(QFileInfo(IniPath()).isDir());
}

TEST_F(StoreTest, ThePictureShowsInPlaceOfTheListForOneSecond) {
    Form3->Open();
    Form3->ShowPicture();
    EXPECT_TRUE(Form3->Image1->isVisible());
    EXPECT_FALSE(Form3->Image1->pixmap().isNull());
    EXPECT_FALSE(Form3->ListBox1->isVisible());
    EXPECT_EQ(Form3->Timer1->interval(), 1000);
    EXPECT_TRUE(Form3->Timer1->isActive());
    ASSERT_TRUE(QTest::qWaitFor([] { return !Form3->Image1->isVisible(); }, 3000));
    EXPECT_TRUE(Form3->ListBox1->isVisible());
    EXPECT_FALSE(Form3->Timer1->isActive());

    // Shown again while it shows: the tick stays where the first showing put it.
    Form3->ShowPicture();
    // Waits until at least 200 of the 1000 ms are used up. A restarted timer would then stand near
    // 1000 again, which the check after the second showing would notice.
    ASSERT_TRUE(QTest::qWaitFor([] { return Form3->Timer1->remainingTime() < 800; }, 3000));
    Form3->ShowPicture();
    EXPECT_LT(Form3->Timer1->remainingTime(), 800);
    ASSERT_TRUE(QTest::qWaitFor([] { return !Form3->Image1->isVisible(); }, 3000));
}

}  // namespace
