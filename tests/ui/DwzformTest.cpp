// The main window: start and end with the settings file, the result display, the old-rating
// field, the key navigation, the spin buttons and the hints.

#include <sys/resource.h>
#include <QFileInfo>
#include <QHelpEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolTip>

#include <csignal>
#include <tuple>

#include <QListWidget>
#include <QMessageBox>
#include "Fixture.h"
#include "settings/ProfileFile.h"

#include "ui/Btnunit.h"
#include "ui/Daten.h"
#include "ui/Savnam.h"
#include "ui/Unit4.h"

namespace {

using pavona::settings::ProfileFile;

ProfileFile Ini(const QString& path) {
    return ProfileFile(path.toStdString());
}

// ---------------------------------------------------------------------------------------------
// Start and end

class StartTest : public WindowTest {
  protected:
    // Set in the constructor, which googletest runs before SetUp. The tests of this class prepare
    // the directory and the settings file first and then call Start themselves.
    StartTest() { startWindows = false; }
};

TEST_F(StartTest, FirstRunWithoutFileUsesDefaultsAndWritesTheFileOnClose) {
    Start();
    EXPECT_EQ(Form1->pos(), QPoint(120, 124));
    EXPECT_TRUE(Form1->ShowHint());
    EXPECT_EQ(Calc.GebJahr, 1970);
    EXPECT_EQ(Calc.GebMonat, 10);
    EXPECT_EQ(Calc.GebTag, 10);
    EXPECT_EQ(Calc.TIndex, 10);
    EXPECT_EQ(Calc.TIndexCalc, 10);
    EXPECT_EQ(Calc.JKoeff, 15);
    EXPECT_EQ(Calc.Lifes, 0);
    EXPECT_EQ(Calc.Calcs, 0);
    EXPECT_EQ(StartDir, QDir::currentPath());
    // Nothing evaluated yet: the initial texts.
    EXPECT_EQ(Form1->EKoeffEdit->text(), "**");
    EXPECT_EQ(Form1->PunkteEdit->text(), "0");
    EXPECT_EQ(Form1->RundenEdit->text(), "0");
    EXPECT_EQ(Form1->neueDWZEdit->text(), "");
    // Starting alone must not create the file; it appears with EndProgram below.
    EXPECT_FALSE(QFile::exists(IniPath()));

    EndProgram();
    // The integer reads use -1 as the fallback, so a missing key cannot pass for a stored 0.
    const ProfileFile ini = Ini(IniPath());
    // The run just ended is counted at the close: Calc.Lifes was 0 during the run and the file
    // says 1.
    EXPECT_EQ(ini.ReadInteger("Version 1.71", "Lifes", -1), 1);
    EXPECT_EQ(ini.ReadString("Version 1.71", "Hints", ""), "1");
    EXPECT_EQ(ini.ReadInteger("Version 1.71", "Calcs", -1), 0);
    EXPECT_EQ(ini.ReadInteger("Position", "Left", -1), 120);
    EXPECT_EQ(ini.ReadInteger("Position", "Top", -1), 124);
    EXPECT_EQ(ini.ReadInteger("GebDat", "Jahr", -1), 1970);
    EXPECT_EQ(ini.ReadInteger("GebDat", "TIndex", -1), 10);
    EXPECT_EQ(ini.ReadString("Version 1.71", "LastDate", ""), "22.12.26");
    EXPECT_EQ(ini.ReadString("Version 1.71", "Dir", ""), dir.path().toStdString());
    EXPECT_TRUE(errors.empty());
}

TEST_F(StartTest, TwoRunsInARowCountLivesAndEvaluations) {
    Start();
    Type("1650");  // the old rating: evaluated when finished and again when left
    // The number is captured instead of written down, since the test cares about the sum over two
    // runs and not about how often one entry evaluates.
    const std::int32_t firstRun = Calc.Calcs;
    EXPECT_GT(firstRun, 0);
    Form1->move(300, 200);
    EndProgram();

    Start();
    // The second run sees the number of runs finished before it, and its own is added when it
    // ends, which gives the 2 checked in the file. Calcs goes on from the stored value in the same
    // way.
    EXPECT_EQ(Calc.Lifes, 1);
    EXPECT_EQ(Calc.Calcs, firstRun);
    EXPECT_EQ(Form1->pos(), QPoint(300, 200));
    Type("1650");
    const std::int32_t bothRuns = Calc.Calcs;
    EXPECT_GT(bothRuns, firstRun);
    EndProgram();

    const ProfileFile ini = Ini(IniPath());
    EXPECT_EQ(ini.ReadInteger("Version 1.71", "Lifes", -1), 2);
    EXPECT_EQ(ini.ReadInteger("Version 1.71", "Calcs", -1), bothRuns);
}

// Each number falls back on its own: a bad Top does not spoil a good Left beside it. In the first
// case 0x50 is read as 80 while abc gives 124.
TEST_F(StartTest, MalformedAndOutOfRangeValuesGiveTheDefaults) {
    struct Case {
        const char* left;
        const char* top;
        const char* hints;
        QPoint pos;
        bool hintsOn;
    };
    // The position range is that of a signed 16-bit number. 40000 and -32769 lie outside and give
    // the defaults, while -32768 and 32767 are still accepted as they stand. For the hints, 0
    // switches them off; 2, an empty value and 1 leave them on.
    const Case cases[] = {
        {"0x50", "abc", "0", {80, 124}, false},      // hexadecimal; no number; off
        {"40000", "-32769", "2", {120, 124}, true},  // beyond any window position
        {"-32768", "32767", "", {-32768, 32767}, true},
        {"", "", "1", {120, 124}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.left) + " / " + c.top + " / " + c.hints);
        // Lifes=x is the malformed counter that must read as 0. The birth year and TIndex are
        // valid and must survive next to the bad values.
        WriteIni(QByteArray("[Position]\r\nLeft=") + c.left + "\r\nTop=" + c.top +
                 "\r\n[Version 1.71]\r\nHints=" + c.hints +
                 "\r\nLifes=x\r\n[GebDat]\r\nJahr=1985\r\nTIndex=3\r\n");
        Start();
        EXPECT_EQ(Form1->pos(), c.pos);
        EXPECT_EQ(Form1->ShowHint(), c.hintsOn);
        EXPECT_EQ(Calc.Lifes, 0);
        EXPECT_EQ(Calc.GebJahr, 1985);
        EXPECT_EQ(Calc.TIndexCalc, 3);  // taken over by the E dialog
        EXPECT_EQ(Calc.JKoeff, 15);     // not derived from the birth date at start
        // Drops the windows without going through EndProgram, so that the next case starts again
        // from the file it writes itself.
        windows.reset();
    }
}

TEST_F(StartTest, AnotherDirectoryHasItsOwnFile) {
    QTemporaryDir other;
    QDir::setCurrent(other.path());
    Start();
    EXPECT_EQ(StartDir, other.path());
    // The working directory changes between start and end. If the path were built from the current
    // directory at the close, the file would land in the fixture's directory and both checks at
    // the end would fail.
    QDir::setCurrent(dir.path());  // the file stays where the program started
    EndProgram();
    EXPECT_TRUE(QFile::exists(other.filePath("Pavona2.ini")));
    EXPECT_FALSE(QFile::exists(IniPath()));
}

TEST_F(StartTest, AFailingWriteEndsTheProgramSilently) {
    // A directory in place of the file: nothing can be written.
    ASSERT_TRUE(QDir(dir.path()).mkdir("Pavona2.ini"));
    Start();
    EndProgram();
    // Unlike the failed write to an existing file in the next test, this one is not reported to
    // the user.
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(QFileInfo(IniPath()).isDir());
}

// A full disk under an existing file: the first write at close fails, and the user is told.
TEST_F(StartTest, AFailedWriteOfTheFileAtCloseIsReported) {
    // The old content serves twice: the file must exist for the failure to be reported, and it is
    // compared byte for byte afterwards to show that the failed write did not truncate it.
    const QByteArray old = "[Version 1.71]\r\nLifes=3\r\n";
    WriteIni(old);
    Start();
    ::signal(SIGXFSZ, SIG_IGN);
    // With a file size limit of 0 the kernel refuses to let a file grow. It also sends SIGXFSZ,
    // which ends the process by default; with the signal ignored, the write just returns an error
    // that the program can handle.
    struct rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    // Just the soft limit is lowered. The hard limit stays, because an unprivileged process could
    // not raise it again afterwards.
    const rlim_t soft = limit.rlim_cur;
    limit.rlim_cur = 0;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    EndProgram();
    // The limit holds for the whole process, so it is put back before the results are checked.
    // Otherwise later tests could not write their files.
    limit.rlim_cur = soft;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    ::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(errors, QStringList{"Kann nicht nach " + IniPath() + " schreiben"});
    EXPECT_EQ(ReadIni().toUtf8(), old);
}

// ---------------------------------------------------------------------------------------------
// The window as designed

TEST_F(WindowTest, MainWindowHasItsDesignedSizeCaptionAndControls) {
    EXPECT_EQ(Form1->windowTitle(), "Pavona                V 1.71");
    EXPECT_EQ(Form1->size(), QSize(271, 338));
    EXPECT_EQ(Form1->minimumSize(), Form1->maximumSize());
    EXPECT_EQ(Form1->DwzAltEdit->geometry(), QRect(8, 30, 71, 25));
    EXPECT_EQ(Form1->DwzAltEdit->maxLength(), 4);
    EXPECT_EQ(Form1->GroupBox2->geometry(), QRect(0, 204, 271, 133));
    EXPECT_EQ(Form1->DifferenzEdit->geometry(), QRect(190, 90, 71, 25));
    EXPECT_EQ(Form1->DwzAltEdit->font().pixelSize(), 15);
    EXPECT_TRUE(Form1->DwzAltEdit->font().bold());
    EXPECT_EQ(Form1->Button1->font().pixelSize(), 17);
    // Opponents numbered down the columns.
    EXPECT_EQ(Field(2)->geometry(), QRect(10, 65, 71, 25));
    // The numbering runs down the columns here, unlike the other window, which counts along the
    // rows. Columns are 90 pixels apart and rows 35: field 4 heads the second column, and field 9
    // is the third of the last one, at x = 10 + 2 * 90 = 190 and y = 30 + 2 * 35 = 100.
    EXPECT_EQ(Field(4)->geometry(), QRect(100, 30, 71, 25));
    EXPECT_EQ(Field(9)->geometry(), QRect(190, 100, 71, 25));
    for (int n = 1; n <= 9; ++n) {
        // The array is indexed by the opponent number itself, so opponent 1 is in slot 1 and not
        // in slot 0.
        EXPECT_EQ(Field(n), Form1->GegnerDWZEdit[static_cast<std::size_t>(n)]);
        EXPECT_EQ(Field(n)->parentWidget(), Form1->GegnerGroupBox);
        EXPECT_EQ(Field(n)->accessibleName(), QStringLiteral("Gegner %1").arg(n));
    }
    EXPECT_EQ(Form1->DwzAltEdit->accessibleName(), "alte DWZ");
    EXPECT_EQ(Form1->EwertEdit->accessibleName(), "Erw.-Wert");
    EXPECT_EQ(Form1->Button1->accessibleName(), "K");
    EXPECT_TRUE(Form1->PunkteEdit->isReadOnly());
    EXPECT_FALSE(Form1->EKoeffEdit->isReadOnly());
    EXPECT_FALSE(Form1->Timer1->isActive());
    EXPECT_EQ(Form1->Timer1->interval(), 100);
    // The object name must lead to the same widget as the member, so lookups by name and direct
    // access cannot drift apart.
    EXPECT_EQ(Form1->findChild<QLineEdit*>("NiveauEdit"), Form1->NiveauEdit);
    // Only closing the main window ends the program.
    EXPECT_TRUE(Form1->testAttribute(Qt::WA_QuitOnClose));
    // Qt quits when the last visible window with this attribute is closed. If one of these windows
    // kept it, it could hold the program open after the main window is gone.
    for (QWidget* w :
         std::initializer_list<QWidget*>{Form2, SchalterForm, Form3, SaveName, EKoDialog}) {
        EXPECT_FALSE(w->testAttribute(Qt::WA_QuitOnClose)) << w->objectName().toStdString();
        EXPECT_FALSE(w->isVisible());
    }
}

TEST_F(WindowTest, TabWalksTheOldRatingTheOpponentsAndK) {
    // The first entry is where the focus already is, so the loop starts at index 1. The old rating
    // is listed again at the end to prove that Tab wraps round after "K": eleven presses for
    // twelve entries.
    std::vector<QWidget*> expected{Form1->DwzAltEdit};
    for (int n = 1; n <= 9; ++n) {
        expected.push_back(Field(n));
    }
    expected.push_back(Form1->Button1);
    expected.push_back(Form1->DwzAltEdit);
    for (std::size_t i = 1; i < expected.size(); ++i) {
        Key(Qt::Key_Tab);
        EXPECT_EQ(Focused(), expected[i]) << i << ": " << FocusedName().toStdString();
    }
}

// ---------------------------------------------------------------------------------------------
// The result display, case by case

class DisplayTest : public WindowTest {
  protected:
    // The old-rating text without its change handling: the display alone looks at it.
    static void SetOldRatingText(const QString& text) {
        // Without the blocker the text change would run the field's own handling, which sets
        // Calc.DwzAlt and can evaluate and move the focus. The values the test puts into Calc
        // would then be overwritten.
        const QSignalBlocker block(Form1->DwzAltEdit);
        Form1->DwzAltEdit->setText(text);
    }
    static QColor EColour() { return Form1->EKoeffEdit->palette().color(QPalette::Text); }
    // Fills in the outcome of an evaluation by hand, so that ShowResults can be checked without
    // any calculation. The fractions are chosen to show the rounding: 1604.4 and 1655.49 go down,
    // 1700.5 goes up. The numbers need not fit each other.
    static void Games(std::int16_t runden, double punkte) {
        Calc.Runden = runden;
        Calc.Punkte = punkte;
        Calc.EKoeff = 20;
        Calc.Ewert = 1.25;
        Calc.Niveau = 1604.4;
        Calc.Leistung = 1700.5;
        Calc.DwzNeu = 1655.49;
        Calc.Differenz = 5.49;
    }
};

TEST_F(DisplayTest, OldRatingWithoutOpponentsShowsOnlyE) {
    SetOldRatingText("1650");
    Calc.EKoeff = 25;
    ShowResults();
    EXPECT_EQ(Form1->EKoeffEdit->text(), "25");
    EXPECT_EQ(EColour(), QColor(0, 0, 0));
    EXPECT_EQ(Form1->RundenEdit->text(), "0");
    // Without games these fields are emptied, while the number of games still shows its 0 and E
    // stays visible.
    for (QLineEdit* f : {Form1->PunkteEdit, Form1->neueDWZEdit, Form1->NiveauEdit, Form1->EwertEdit,
                         Form1->LeistungEdit, Form1->DifferenzEdit}) {
        EXPECT_EQ(f->text(), "") << f->objectName().toStdString();
    }
}

TEST_F(DisplayTest, EInParenthesesOutsideTenToThirty) {
    SetOldRatingText("1650");
    // Both bounds belong to the plain range: 10 and 30 stand bare, 9 and 31 are bracketed. The
    // last case leaves E at 0, which the check with "abc" below relies on.
    const std::pair<std::int16_t, const char*> cases[] = {{9, "(9)"},   {10, "10"},   {30, "30"},
                                                          {31, "(31)"}, {-2, "(-2)"}, {0, "(0)"}};
    for (const auto& [e, text] : cases) {
        Calc.EKoeff = e;
        ShowResults();
        EXPECT_EQ(Form1->EKoeffEdit->text(), text);
    }
    // An empty field hides E whatever its value is. The text decides this, not the number read
    // from it.
    SetOldRatingText("");
    ShowResults();
    EXPECT_EQ(Form1->EKoeffEdit->text(), "**");
    SetOldRatingText("abc");  // any text counts as an old rating
    ShowResults();
    EXPECT_EQ(Form1->EKoeffEdit->text(), "(0)");
}

TEST_F(DisplayTest, EIsRedWhileAgeOrFewTournamentsCorrectIt) {
    // JKoeff, TIndexCalc and the expected colour. Black needs both a JKoeff of 15 and an index of
    // at least 6: {15, 5} is red through the index alone, {5, 6} through JKoeff alone.
    const std::tuple<std::int16_t, std::int16_t, QColor> cases[] = {
        {15, 6, QColor(0, 0, 0)},  {15, 5, QColor(255, 0, 0)}, {10, 10, QColor(255, 0, 0)},
        {5, 6, QColor(255, 0, 0)}, {15, 0, QColor(255, 0, 0)},
    };
    for (const auto& [j, index, colour] : cases) {
        Calc.JKoeff = j;
        Calc.TIndexCalc = index;
        ShowResults();
        EXPECT_EQ(EColour(), colour) << j << "/" << index;
    }
}

TEST_F(DisplayTest, WithOldRatingFormatsUnderGermanSettings) {
    SetOldRatingText("1650");
    Games(3, 1.5);
    ShowResults();
    EXPECT_EQ(Form1->EKoeffEdit->text(), "20");
    EXPECT_EQ(Form1->PunkteEdit->text(), "1,5");
    EXPECT_EQ(Form1->neueDWZEdit->text(), "1655");
    EXPECT_EQ(Form1->NiveauEdit->text(), "1604");
    EXPECT_EQ(Form1->LeistungEdit->text(), "1701");  // halves away from zero
    EXPECT_EQ(Form1->RundenEdit->text(), "3");
    // A gain carries its plus sign, and 5.49 is rounded to a whole number first. The expected
    // score below keeps three decimals with a comma.
    EXPECT_EQ(Form1->DifferenzEdit->text(), "+5");
    EXPECT_EQ(Form1->EwertEdit->text(), "1,250");
}

TEST_F(DisplayTest, PerformanceInParenthesesForNoPointsAndAllPoints) {
    SetOldRatingText("1650");
    // The brackets depend on the points compared with the 3 games, while the performance stays at
    // 1700.5 throughout. No points, 3 points and 3.5 points get them; 0.5 and 1.5 do not.
    const std::pair<double, const char*> cases[] = {
        {0, "(1701)"}, {3, "(1701)"}, {1.5, "1701"}, {0.5, "1701"}, {3.5, "(1701)"}};
    for (const auto& [punkte, text] : cases) {
        Games(3, punkte);
        ShowResults();
        EXPECT_EQ(Form1->LeistungEdit->text(), text) << punkte;
    }
}

TEST_F(DisplayTest, NumberFormatsRoundHalvesAwayFromZero) {
    SetOldRatingText("1650");
    Games(3, 2);
    // The sign is chosen after rounding. 0.4 and -0.4 both become a bare 0, with no plus or minus
    // in front, whereas 0.5 and -0.5 round outwards to +1 and -1.
    const std::pair<double, const char*> differenz[] = {
        {0.4, "0"}, {0.5, "+1"}, {-0.5, "-1"}, {12.5, "+13"}, {-7.2, "-7"}, {0, "0"}, {-0.4, "0"}};
    for (const auto& [value, text] : differenz) {
        Calc.Differenz = value;
        ShowResults();
        EXPECT_EQ(Form1->DifferenzEdit->text(), text) << value;
    }
    // 0.0625 is exact in binary, a true half in the third decimal, and goes up to 0,063. The
    // double nearest to 2.9995 lies slightly below it, so it is no half and goes down to 2,999. A
    // rounding that first scales by 1000 could get this one wrong.
    const std::pair<double, const char*> ewert[] = {{0.25, "0,250"},   {4.512, "4,512"},
                                                    {0.0625, "0,063"}, {2.9996, "3,000"},
                                                    {2.9995, "2,999"}, {0, "0,000"}};
    for (const auto& [value, text] : ewert) {
        Calc.Ewert = value;
        ShowResults();
        EXPECT_EQ(Form1->EwertEdit->text(), text) << value;
    }
    // The decimal place appears just for half points; whole numbers stand without ",0".
    const std::pair<double, const char*> punkte[] = {{2, "2"}, {2.5, "2,5"}, {0, "0"}, {12, "12"}};
    for (const auto& [value, text] : punkte) {
        Calc.Punkte = value;
        ShowResults();
        EXPECT_EQ(Form1->PunkteEdit->text(), text) << value;
    }
    // An average that rounds to 0 is shown as an empty field, on either side of zero. The new
    // rating behaves differently: 0.2 is shown as 0 further down.
    const std::pair<double, const char*> niveau[] = {{0.4, ""}, {-0.4, ""}, {999.5, "1000"}};
    for (const auto& [value, text] : niveau) {
        Calc.Niveau = value;
        ShowResults();
        EXPECT_EQ(Form1->NiveauEdit->text(), text) << value;
    }
    Calc.DwzNeu = 0.2;
    ShowResults();
    EXPECT_EQ(Form1->neueDWZEdit->text(), "0");
}

TEST_F(DisplayTest, FirstRatingShowsPlaceholders) {
    SetOldRatingText("");
    // With no old rating there is nothing to subtract from, so the difference is replaced by
    // asterisks even though Calc.Differenz holds 5.49. The expected score is still shown, in
    // brackets.
    Games(3, 2);
    ShowResults();
    EXPECT_EQ(Form1->EKoeffEdit->text(), "**");
    EXPECT_EQ(Form1->neueDWZEdit->text(), "1655");
    EXPECT_EQ(Form1->EwertEdit->text(), "(1,250)");
    EXPECT_EQ(Form1->DifferenzEdit->text(), "***");

    Games(3, 0);
    // A marker put in place of the new rating, not a rating to be formatted. It also blanks the
    // performance and the expected score, although Calc still holds numbers for them. The average,
    // the points and the games do not depend on it and stay readable.
    Calc.DwzNeu = pavona::kNoFirstRating;
    ShowResults();
    EXPECT_EQ(Form1->neueDWZEdit->text(), "****");
    EXPECT_EQ(Form1->LeistungEdit->text(), "****");
    EXPECT_EQ(Form1->EwertEdit->text(), "(*.***)");
    EXPECT_EQ(Form1->DifferenzEdit->text(), "***");
    EXPECT_EQ(Form1->NiveauEdit->text(), "1604");
    EXPECT_EQ(Form1->PunkteEdit->text(), "0");
    EXPECT_EQ(Form1->RundenEdit->text(), "3");
}

TEST_F(DisplayTest, NineGamesOpenTheFurtherOpponentsWindowBottomAligned) {
    // Eight games are the last number that keeps the window closed; the ninth opens it, although
    // the main window still has a field for that opponent.
    Games(8, 4);
    ShowResults();
    EXPECT_FALSE(Form2->isVisible());
    Games(9, 4);
    ShowResults();
    ASSERT_TRUE(Form2->isVisible());
    const QRect main = ui::OuterGeometry(Form1);
    const QRect ext = ui::OuterGeometry(Form2);
    // One pixel column stays free between the frames. An outer frame starting at 100 and 300 wide
    // covers 100 to 399, and the other window begins at 401.
    EXPECT_EQ(ext.left(), main.left() + main.width() + 1);
    EXPECT_EQ(ext.bottom(), main.bottom());
    EXPECT_EQ(Focused(), Form1->DwzAltEdit);  // shown, the focus stays
    // Moved away by hand, it comes back at the next display.
    Form2->move(10, 10);
    ShowResults();
    EXPECT_EQ(ui::OuterGeometry(Form2).topLeft(), ext.topLeft());
    // The display never hides it.
    Games(0, 0);
    ShowResults();
    EXPECT_TRUE(Form2->isVisible());
}

// ---------------------------------------------------------------------------------------------
// The old-rating field

TEST_F(WindowTest, OldRatingFinishesAboveFourHundred) {
    // 165 is not above 400, so the entry may still be going on. The value reaches Calc with the
    // typing, but nothing is evaluated and the focus stays.
    Type("165");
    EXPECT_EQ(Focused(), Form1->DwzAltEdit);
    EXPECT_EQ(Calc.DwzAlt, 165);
    EXPECT_EQ(Calc.Calcs, 0);
    EXPECT_EQ(Form1->EKoeffEdit->text(), "**");
    Type("0");
    EXPECT_EQ(Focused(), Field(1));
    EXPECT_EQ(Calc.DwzAlt, 1650);
    // Evaluated when finished and once more when the focus left the field.
    EXPECT_EQ(Calc.Calcs, 2);
    // The exact value depends on the calculation, so the test just asks for the lower bound and
    // for agreement between Calc and the display.
    EXPECT_GE(Calc.EKoeff, 10);
    EXPECT_EQ(Form1->EKoeffEdit->text(), QString::number(Calc.EKoeff));
    EXPECT_TRUE(errors.empty());
}

TEST_F(WindowTest, OldRatingOfThreeDigitsAndOfFourHundred) {
    // 850 is above 400 and is therefore complete after three digits, without waiting for a fourth.
    Type("850");
    EXPECT_EQ(Focused(), Field(1));
    EXPECT_EQ(Form1->DwzAltEdit->text(), "850");

    // A field entered by the keys has its text selected, so typing replaces it.
    Key(Qt::Key_Up);
    ASSERT_EQ(Focused(), Form1->DwzAltEdit);
    EXPECT_EQ(Form1->DwzAltEdit->selectedText(), "850");
    // The bound itself does not finish the field: 400 is stored, but the focus stays where it is.
    Type("400");
    EXPECT_EQ(Focused(), Form1->DwzAltEdit);
    EXPECT_EQ(Calc.DwzAlt, 400);
}

TEST_F(WindowTest, LettersCountAsRatingZeroButAsAnOldRating) {
    Type("ab");
    // The text has no numeric value and counts as 0, yet the field is not empty. That is why E is
    // shown as a number at the end of the test, as with any other old rating.
    EXPECT_EQ(Calc.DwzAlt, 0);
    EXPECT_EQ(Form1->DwzAltEdit->text(), "ab");
    Type("1");  // no opponent yet: nothing to finish
    Key(Qt::Key_Return);
    EXPECT_EQ(Focused(), Field(1));
    EXPECT_EQ(Form1->DwzAltEdit->text(), "ab1");
    EXPECT_EQ(Form1->EKoeffEdit->text(), QString::number(Calc.EKoeff));  // not "**"
}

TEST_F(WindowTest, DeletingTheOldRatingShowsTheFirstRatingWhenLeft) {
    Type("1650");
    Type("1500");
    Type("1600");
    ASSERT_EQ(Focused(), Field(3));
    // Kept for the comparison after the deletion. The check below makes sure that it is a real
    // difference, since otherwise the later change to asterisks would prove nothing.
    const QString withRating = Form1->DifferenzEdit->text();
    EXPECT_NE(withRating, "***");
    ui::FocusTo(Form1->DwzAltEdit);
    // Four presses cover the four digits one by one. Should the first already remove a selected
    // text, the others find an empty field and change nothing.
    for (int i = 0; i < 4; ++i) {
        Key(Qt::Key_Backspace);
    }
    EXPECT_EQ(Form1->DwzAltEdit->text(), "");
    EXPECT_EQ(Calc.DwzAlt, 0);
    // Calc.DwzAlt is already 0 here, but the results still belong to the old rating. Calc and
    // display agree again only after the exit processing, which Down triggers below.
    EXPECT_EQ(Form1->DifferenzEdit->text(), withRating);  // unchanged until left
    Key(Qt::Key_Down);
    EXPECT_EQ(Focused(), Field(1));
    EXPECT_EQ(Form1->EKoeffEdit->text(), "**");
    EXPECT_EQ(Form1->DifferenzEdit->text(), "***");
    EXPECT_TRUE(errors.empty());
}

TEST_F(WindowTest, EnterNeverReachesAnEditAsCharacter) {
    // An unfinished 12 does not hold the focus back: the first Enter goes on to field 1 and the
    // second from the empty field 1 to field 2.
    Type("12");
    Key(Qt::Key_Return);
    Key(Qt::Key_Enter);
    EXPECT_EQ(Form1->DwzAltEdit->text(), "12");
    EXPECT_EQ(Field(1)->text(), "");
    EXPECT_EQ(Focused(), Field(2));
}

// ---------------------------------------------------------------------------------------------
// The key table: (focused field, key, further-opponents window open) -> focused field, and how
// many exit processings ran on the way (each evaluates once).

struct KeyCase {
    int from;  // 0 = old rating, 1..9 opponents, -1 = "K"
    Qt::Key key;
    bool extOpen;
    int to;  // as from; 10..30 further opponents
    // Measured as the growth of Calc.Calcs, which works because each exit evaluates once.
    int exits;
};

// Turns the numbers of the table into widgets. The old rating and "K" have to be caught first, as
// they are not opponents; the rest is passed on to Field, which covers both windows.
QWidget* Control(int n) {
    if (n == 0) {
        return Form1->DwzAltEdit;
    }
    if (n == -1) {
        return Form1->Button1;
    }
    return Field(n);
}

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << "from " << c.from << " key " << KeyName(c.key) << (c.extOpen ? " open" : "") << " -> "
        << c.to << " with " << c.exits << " exits";
}

class KeyTableTest : public WindowTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTableTest, MovesTheFocus) {
    const KeyCase& c = GetParam();
    // Opening the second window can take the activation away, so it has to settle before the focus
    // is set in the main window.
    if (c.extOpen) {
        Form2->OpenAtEnterPosition();
        Settle();
    }
    ui::FocusTo(Control(c.from));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Focused() == Control(c.from) && QApplication::activeWindow() == Form1; }));
    // Read after the starting focus is in place. Getting there may itself leave the old-rating
    // field and evaluate, and that must not count as an exit caused by the key.
    const std::int32_t before = Calc.Calcs;
    Key(c.key);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Focused() == Control(c.to); }))
        << "focus in " << FocusedName().toStdString() << ", active "
        << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString()
                                         : "none");
    EXPECT_EQ(Calc.Calcs - before, c.exits);
    if (c.to >= 10) {
        EXPECT_TRUE(Form2->isVisible());
        EXPECT_EQ(QApplication::activeWindow(), Form2);
    }
    // A window that was closed before is opened by the key itself, 52 pixels below the top of the
    // main window. This differs from the position the result display uses, where the lower edges
    // meet.
    if (c.from == 9 && c.to == 10 && !c.extOpen) {  // opened at the Enter position
        EXPECT_EQ(ui::OuterGeometry(Form2).top(), ui::OuterGeometry(Form1).top() + 52);
        EXPECT_EQ(ui::OuterGeometry(Form2).left(), ui::RightOf(Form1));
    }
    EXPECT_TRUE(errors.empty());
}

// The exits column shows where focus and exit part. Going from 9 to 10 by Enter, or from 7 to 10
// by Right, counts none, because a field left for the other window is not exited yet. "K" has no
// exit processing, so -1 to 1 counts none either. A key that leads nowhere also counts 0. With the
// second window closed, Right stays put in 7 and 8 but opens the window from 9 and lands in 10,
// not in 16.
INSTANTIATE_TEST_SUITE_P(
    Navigation, KeyTableTest,
    ::testing::Values(
        // Enter walks 0, 1, ..., 9 and on into field 10.
        KeyCase{0, Qt::Key_Return, false, 1, 1}, KeyCase{1, Qt::Key_Return, false, 2, 1},
        KeyCase{3, Qt::Key_Return, false, 4, 1}, KeyCase{8, Qt::Key_Return, false, 9, 1},
        KeyCase{9, Qt::Key_Return, false, 10, 0}, KeyCase{9, Qt::Key_Return, true, 10, 0},
        KeyCase{-1, Qt::Key_Return, false, 1, 0},
        // Right: one column on, from the right column into the same row of the other window.
        KeyCase{0, Qt::Key_Right, false, 0, 0}, KeyCase{1, Qt::Key_Right, false, 4, 1},
        KeyCase{6, Qt::Key_Right, false, 9, 1}, KeyCase{7, Qt::Key_Right, false, 7, 0},
        KeyCase{8, Qt::Key_Right, false, 8, 0}, KeyCase{7, Qt::Key_Right, true, 10, 0},
        KeyCase{8, Qt::Key_Right, true, 13, 1}, KeyCase{9, Qt::Key_Right, true, 16, 1},
        KeyCase{9, Qt::Key_Right, false, 10, 0},
        // Left: one column back, nothing from the left column.
        KeyCase{0, Qt::Key_Left, false, 0, 0}, KeyCase{1, Qt::Key_Left, false, 1, 0},
        KeyCase{3, Qt::Key_Left, false, 3, 0}, KeyCase{4, Qt::Key_Left, false, 1, 1},
        KeyCase{9, Qt::Key_Left, false, 6, 1},
        // Up: within the column, from field 1 to the old rating.
        KeyCase{0, Qt::Key_Up, false, 0, 0}, KeyCase{1, Qt::Key_Up, false, 0, 1},
        KeyCase{2, Qt::Key_Up, false, 1, 1}, KeyCase{4, Qt::Key_Up, false, 4, 0},
        KeyCase{7, Qt::Key_Up, false, 7, 0}, KeyCase{9, Qt::Key_Up, false, 8, 1},
        // Down: within the column, from the old rating into field 1.
        KeyCase{0, Qt::Key_Down, false, 1, 1}, KeyCase{1, Qt::Key_Down, false, 2, 1},
        KeyCase{3, Qt::Key_Down, false, 3, 0}, KeyCase{6, Qt::Key_Down, false, 6, 0},
        KeyCase{8, Qt::Key_Down, false, 9, 1}, KeyCase{9, Qt::Key_Down, false, 9, 0},
        KeyCase{9, Qt::Key_Down, true, 9, 0}));

TEST_F(WindowTest, ArrowKeysStillReachTheFieldTheyWerePressedIn) {
    Type("1650");
    Type("15");
    ASSERT_EQ(Focused(), Field(1));
    // The cursor starts at the front so that Right has room to move it; at the end of the text the
    // key would leave no trace.
    Field(1)->setCursorPosition(0);
    Key(Qt::Key_Right);  // the focus goes to field 4, and field 1's cursor one place on
    EXPECT_EQ(Focused(), Field(4));
    EXPECT_EQ(Field(1)->cursorPosition(), 1);
    // Field 4 gets the focus but not the key as well; otherwise one press would act twice.
    EXPECT_EQ(Field(4)->cursorPosition(), 0);
}

// ---------------------------------------------------------------------------------------------
// The spin buttons

class SpinTest : public WindowTest {
  protected:
    static void Click(QToolButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    static QToolButton* EUp() { return Form1->SpinButton1->upButton(); }
    static QToolButton* EDown() { return Form1->SpinButton1->downButton(); }
    static QToolButton* PUp() { return Form1->SpinButton2->upButton(); }
    static QToolButton* PDown() { return Form1->SpinButton2->downButton(); }
};

TEST_F(SpinTest, SpinButtonsRepeatWhileHeldAndNeverTakeTheFocus) {
    for (ui::SpinButton* spin : {Form1->SpinButton1, Form1->SpinButton2}) {
        // Half a second of holding thus gives the step at the press, a second one after 400 ms and
        // a third 100 ms later.
        for (QToolButton* b : {spin->upButton(), spin->downButton()}) {
            EXPECT_TRUE(b->autoRepeat());
            EXPECT_EQ(b->autoRepeatDelay(), 400);
            EXPECT_EQ(b->autoRepeatInterval(), 100);
            EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
        }
    }
    Click(EUp());
    Click(PUp());
    // Both clicks are made while the old rating has the focus. Taking it would count as leaving
    // that field and would derive E anew, undoing the step just made.
    EXPECT_EQ(Focused(), Form1->DwzAltEdit);
}

TEST_F(SpinTest, AnArrowStepsWhenPressedAndRepeatsWhileHeld) {
    Type("1650");
    Type("1500");
    const int e = Calc.EKoeff;
    // Press without release, so that the button stays held while the wait below lets the repeat
    // timer run.
    QTest::mousePress(EUp(), Qt::LeftButton);
    EXPECT_EQ(Calc.EKoeff, e + 1);  // at the press, not at the release
    ASSERT_TRUE(QTest::qWaitFor([e] { return Calc.EKoeff >= e + 3; }));
    // Taken right before the release, with no event processing in between. After Settle an
    // unchanged value shows that no late repeat slipped through.
    const int held = Calc.EKoeff;
    QTest::mouseRelease(EUp(), Qt::LeftButton);
    Settle();
    EXPECT_EQ(Calc.EKoeff, held);
    // A click without a mouse sends press and release together and has to give exactly one step,
    // neither none nor two.
    EUp()->click();  // as a screen reader presses it
    EXPECT_EQ(Calc.EKoeff, held + 1);
    EXPECT_TRUE(errors.empty());
}

TEST_F(SpinTest, AnErrorEndsTheHold) {
    Type("1650");
    Type("1500");
    Type("1700");
    ASSERT_EQ(Calc.Runden, 2);
    // Set directly to stand one step before the error: the next step down gives -2, and with two
    // games the sum of E and games is 0.
    Calc.EKoeff = -1;
    QTest::mousePress(EDown(), Qt::LeftButton);  // E = -2 = minus the games: the error
    EXPECT_EQ(Calc.EKoeff, -2);
    EXPECT_EQ(errors.size(), 1);
    // The mouse button is still held at this point. The arrow must have come up by itself, or the
    // repeat would go on and raise one error after another.
    EXPECT_FALSE(EDown()->isDown());
    QTest::mouseRelease(EDown(), Qt::LeftButton);
    EXPECT_EQ(Calc.EKoeff, -2);

    // With the real box: nothing steps behind it while it is up.
    ui::SetErrorSink(nullptr);
    Calc.EKoeff = -1;
    // The first function starts the step that brings up the box; the second runs while the box is
    // open. The mouse is released only after the box has closed, so the hold has to end without
    // it.
    AnswerModal<QMessageBox>(
        [] { QTest::mousePress(EDown(), Qt::LeftButton); },
        [](QMessageBox* box) {
            EXPECT_TRUE(QTest::qWaitFor([] { return !EDown()->isDown(); }, 3000));
            box->accept();
        });
    QTest::mouseRelease(EDown(), Qt::LeftButton);
    // Still -2 after the box and the release. A repeat running behind the box would have gone on
    // to -3.
    EXPECT_EQ(Calc.EKoeff, -2);
    EXPECT_FALSE(EDown()->isDown());
}

TEST_F(SpinTest, EStepsWithoutBoundAndShowsParenthesesOutsideTenToThirty) {
    Type("1650");
    Type("1500");
    const std::int16_t e = Calc.EKoeff;
    // The loop below can stop at exactly 10 only when it starts from 10 or above.
    ASSERT_GE(e, 10);
    while (Calc.EKoeff > 10) {
        Click(EDown());
    }
    EXPECT_EQ(Form1->EKoeffEdit->text(), "10");
    Click(EDown());
    EXPECT_EQ(Calc.EKoeff, 9);
    EXPECT_EQ(Form1->EKoeffEdit->text(), "(9)");
    // Leaving the old-rating field derives E again.
    ui::FocusTo(Form1->DwzAltEdit);
    ui::FocusTo(Field(1));
    // Steps made by hand last until the old rating is left: the 9 from before is replaced by the
    // derived value.
    EXPECT_EQ(Calc.EKoeff, e);
    EXPECT_EQ(Form1->EKoeffEdit->text(), QString::number(e));
    while (Calc.EKoeff < 31) {
        Click(EUp());
    }
    EXPECT_EQ(Form1->EKoeffEdit->text(), "(31)");
    EXPECT_TRUE(errors.empty());
}

TEST_F(SpinTest, EDownToMinusTheGamesFailsWithTheErrorBox) {
    Type("1650");
    Type("1500");
    Type("1700");
    ASSERT_EQ(Calc.Runden, 2);
    // Checked after each step, so E = 0 and the negative value before the critical one must all
    // evaluate without an error. With two games the divisor is still 1 at E = -1.
    while (Calc.EKoeff > -1) {
        Click(EDown());
        ASSERT_TRUE(errors.empty()) << Calc.EKoeff;
    }
    const QString shownE = Form1->EKoeffEdit->text();
    const QString shownNew = Form1->neueDWZEdit->text();
    EXPECT_EQ(shownE, "(-1)");
    Click(EDown());  // E = -2 = minus the number of games
    EXPECT_EQ(Calc.EKoeff, -2);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], "Gleitkommadivision durch Null");
    // The step itself has been kept, but the display was not refreshed after the failed
    // evaluation. Calc holds -2 while the window still shows the results for -1.
    EXPECT_EQ(Form1->EKoeffEdit->text(), shownE);
    EXPECT_EQ(Form1->neueDWZEdit->text(), shownNew);
}

TEST_F(SpinTest, EStepBeyondTheSixteenBitRangeFailsBeforeChanging) {
    // Set directly to the top of the signed 16-bit range. The step has to be checked before it is
    // stored, because a wrapped value would be -32768 and would then be used for evaluating.
    Calc.EKoeff = 32767;
    Click(EUp());
    EXPECT_EQ(Calc.EKoeff, 32767);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], "Integer-Überlauf");
}

TEST_F(SpinTest, PointsStepInHalvesWithinZeroToTheGames) {
    Type("1650");
    Type("1500");
    Type("1700");
    ASSERT_EQ(Calc.Runden, 2);
    while (Calc.Punkte < 2) {
        Click(PUp());
    }
    // The first step by hand marks the points as manual. The next test shows the effect: the
    // points stay when the number of games changes.
    EXPECT_TRUE(Calc.PunkteManuell);
    EXPECT_EQ(Form1->PunkteEdit->text(), "2");
    // The counter tells a refused step from one that evaluates again and arrives at the same
    // value. The points alone could not show the difference.
    std::int32_t calcs = Calc.Calcs;
    Click(PUp());
    EXPECT_EQ(Calc.Punkte, 2);
    EXPECT_EQ(Calc.Calcs, calcs);  // refused without an evaluation
    Click(PDown());
    EXPECT_EQ(Form1->PunkteEdit->text(), "1,5");
    // From 1.5 the steps go through 1 and 0.5 to 0, the lower bound, where another click is
    // refused like the one at the top.
    while (Calc.Punkte > 0) {
        Click(PDown());
    }
    calcs = Calc.Calcs;
    Click(PDown());
    EXPECT_EQ(Calc.Punkte, 0);
    EXPECT_EQ(Calc.Calcs, calcs);
    EXPECT_EQ(Form1->PunkteEdit->text(), "0");
    EXPECT_TRUE(errors.empty());
}

// More points than games count as every game won: the performance by the fixed rule.
TEST_F(SpinTest, PointsAboveTheGamesAfterRemovingOpponentsStay) {
    Type("1650");
    Type("1500");
    Type("1700");
    Type("1600");
    while (Calc.Punkte < 3) {
        Click(PUp());
    }
    ASSERT_TRUE(errors.empty());
    ui::FocusTo(Field(3));
    Field(3)->selectAll();
    Key(Qt::Key_Backspace);
    // Emptying the field takes the opponent out at once, without the field being left. The manual
    // points are not cut back to the two games that remain.
    EXPECT_EQ(Calc.Runden, 2);
    EXPECT_EQ(Calc.Punkte, 3);
    EXPECT_TRUE(Calc.PunkteManuell);
    EXPECT_EQ(Form1->PunkteEdit->text(), "3");
    EXPECT_EQ(Form1->RundenEdit->text(), "2");
    // The brackets appear because 3 points are at least as many as the 2 games, the same rule as
    // in the display test with 3.5 points out of 3.
    EXPECT_TRUE(Form1->LeistungEdit->text().startsWith('('))
        << Form1->LeistungEdit->text().toStdString();
    EXPECT_TRUE(errors.empty());
}

// ---------------------------------------------------------------------------------------------
// "K", ">" and the timer

TEST_F(WindowTest, KOpensTheEDialogWithTheFocusInTheDay) {
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    EXPECT_TRUE(EKoDialog->isVisible());
    // The focus arrives only when the dialog has become active, which takes some rounds of the
    // event loop.
    EXPECT_TRUE(QTest::qWaitFor([] { return Focused() == EKoDialog->GebTagEdit; }));
}

TEST_F(WindowTest, OptionsButtonPlacesTheBarBesideTheMainWindow) {
    Form1->move(200, 150);
    QTest::mouseClick(Form1->OptionenButton, Qt::LeftButton);
    ASSERT_TRUE(SchalterForm->isVisible());
    EXPECT_EQ(ui::OuterGeometry(SchalterForm).topLeft(),
              QPoint(ui::RightOf(Form1), ui::OuterGeometry(Form1).top()));
    // The hint names what the button will do next, so it offers to switch the hints off while they
    // are on.
    EXPECT_EQ(SchalterForm->SpeedButton3->Hint(), "Hinweise aus");
    EXPECT_TRUE(SchalterForm->ShowHint());

    // The bar is still open from the first click. The second click has to move it to the new place
    // and also take over the changed hint setting from the main window.
    Form1->SetShowHint(false);
    Form1->move(100, 100);
    QTest::mouseClick(Form1->OptionenButton, Qt::LeftButton);
    // A window's move sets the position of its frame, so the outer top is the 100 just given.
    EXPECT_EQ(ui::OuterGeometry(SchalterForm).topLeft(), QPoint(ui::RightOf(Form1), 100));
    EXPECT_EQ(SchalterForm->SpeedButton3->Hint(), "Hinweise ein");
    EXPECT_FALSE(SchalterForm->SpeedButton3->Down());
    EXPECT_FALSE(SchalterForm->ShowHint());
}

TEST_F(WindowTest, TimerTickEnablesDeleteOnlyWithNamesLeftAndStops) {
    for (const bool names : {false, true}) {
        Form3->ListBox1->clear();
        if (names) {
            Form3->ListBox1->addItem("Turnier");
        }
        // Disabled beforehand in both rounds, so that an enabled button can come only from the
        // tick. The round without names shows that the tick does not enable it blindly.
        Form3->LoeschenButton->setEnabled(false);
        Form1->Timer1->start();
        // The timer would repeat if it were not stopped, so its becoming inactive shows that the
        // tick has run and has ended the timer.
        EXPECT_TRUE(QTest::qWaitFor([] { return !Form1->Timer1->isActive(); }));
        EXPECT_EQ(Form3->LoeschenButton->isEnabled(), names);
    }
}

// ---------------------------------------------------------------------------------------------
// Hints

QString HintShownOn(QWidget* control) {
    // A tip left from an earlier call would be taken for the answer of this control, hence the
    // wait until it is gone.
    QToolTip::hideText();  // goes after a short while
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    const QPoint pos = control->rect().center();
    // The event is built by hand and sent directly, which skips the hover delay. sendEvent returns
    // after the control has handled it, so the tip can be read right away; an empty string means
    // that none was shown.
    QHelpEvent event(QEvent::ToolTip, pos, control->mapToGlobal(pos));
    QApplication::sendEvent(control, &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

TEST_F(WindowTest, HintsShowTheControlsOrTheEnclosingText) {
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 800);
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), QColor(255, 255, 128));

    EXPECT_EQ(HintShownOn(Form1->RundenEdit), "Anzahl der Partien");
    const QString groupHint =
        "Geben Sie hier die DWZ-Zahlen der\nGegner an. Bei mehr als 9 Runden\n"
        "öffnet sich automatisch ein Fenster\nfür weitere 21 Gegner.";
    // The edit shows the text about all opponents, which belongs to the group around it. The two
    // labels below yield nothing.
    EXPECT_EQ(HintShownOn(Field(5)), groupHint);
    EXPECT_EQ(HintShownOn(Form1->LeistungLabel), "");
    EXPECT_EQ(HintShownOn(Form1->alteDwzLabel), "");
    EXPECT_EQ(Form1->EKoeffEdit->toolTip().split('\n').size(), 8);
    EXPECT_EQ(Form1->EKoeffEdit->toolTip().split('\n')[6], "rot angezeigt, ist eine ent-");
    EXPECT_EQ(Form1->Button1->toolTip().split('\n')[0], "Betätigen sie diese Taste, um");
    EXPECT_EQ(Form1->DwzAltEdit->accessibleDescription(), Form1->DwzAltEdit->toolTip());

    Form1->SetShowHint(false);
    // Three ways to a hint, all silenced by the one switch: the control's own text, the text of
    // the enclosing group, and the arrow inside a spin button.
    for (QWidget* control :
         {static_cast<QWidget*>(Form1->RundenEdit), static_cast<QWidget*>(Field(5)),
          static_cast<QWidget*>(Form1->SpinButton2->upButton())}) {
        EXPECT_EQ(HintShownOn(control), "") << control->objectName().toStdString();
    }
    Form1->SetShowHint(true);
    EXPECT_EQ(HintShownOn(Form1->SpinButton2->upButton()), "Korrektur der Punktzahl");
    // Tool tips are shared by the whole application, so none is left on the screen for the tests
    // that follow.
    QToolTip::hideText();
}

}  // namespace
