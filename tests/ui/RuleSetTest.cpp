// The rule sets in the windows: the choice in the E dialog, the main window under the
// federation's and FIDE's rules, results a set does not define, the choice kept in Pavona2.ini.
// Expected figures are the worked values of the federation's and FIDE's rules.

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMenu>
#include <QToolButton>
#include <QToolTip>
#include <memory>

#include "Fixture.h"
#include "settings/ProfileFile.h"
#include "ui/Btnunit.h"
#include "ui/RuleSetDisplay.h"
#include "ui/Unit4.h"

namespace {

using pavona::RuleSetId;

class RuleSetTest : public WindowTest {
  protected:
    static void Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }
    static void PointsDown() { Click(Form1->SpinButton2->downButton()); }
    static void PointsUp() { Click(Form1->SpinButton2->upButton()); }
    static void CoefficientUp() { Click(Form1->SpinButton1->upButton()); }

    static void OpenDialog() {
        Click(Form1->Button1);
        ASSERT_TRUE(QTest::qWaitFor([] { return Focused() == EKoDialog->GebTagEdit; }))
            << FocusedName().toStdString();
    }

    // The dialog's OK; the focus goes back into the main window.
    static void Ok() {
        Click(EKoDialog->Button1);
        ASSERT_TRUE(QTest::qWaitFor([] {
            return Focused() != nullptr && Focused()->window() == Form1;
        })) << FocusedName().toStdString();
    }

    // Chooses a set in the dialog as a user does: into the list by Tab, then the arrow keys.
    static void Choose(RuleSetId id) {
        if (!EKoDialog->isVisible()) {
            OpenDialog();
        }
        ui::FocusTo(EKoDialog->Button2);
        ASSERT_TRUE(QTest::qWaitForWindowActive(EKoDialog));
        ASSERT_TRUE(QTest::qWaitFor([] { return Focused() == EKoDialog->Button2; }))
            << FocusedName().toStdString();
        Key(Qt::Key_Tab);
        ASSERT_EQ(Focused(), EKoDialog->RegelwerkComboBox) << FocusedName().toStdString();
        const int target = static_cast<int>(id);
        while (EKoDialog->RegelwerkComboBox->currentIndex() < target) {
            Key(Qt::Key_Down);
        }
        while (EKoDialog->RegelwerkComboBox->currentIndex() > target) {
            Key(Qt::Key_Up);
        }
        ASSERT_EQ(Form1->RuleSet(), id);
    }

    // Old rating (empty: none) and opponents, typed from the old-rating field on.
    static void TypeTournament(const QString& oldRating, const QStringList& opponents) {
        ui::FocusTo(Form1->DwzAltEdit);
        Settle();
        Type(oldRating);
        if (oldRating.size() < 4) {
            Key(Qt::Key_Return);
        }
        for (const QString& rating : opponents) {
            Type(rating);
        }
    }

    // What the main window shows, field by field.
    static QString Shown() {
        QStringList texts;
        for (const QLineEdit* field :
             {Form1->EKoeffEdit, Form1->PunkteEdit, Form1->EwertEdit, Form1->LeistungEdit,
              Form1->neueDWZEdit, Form1->RundenEdit, Form1->NiveauEdit, Form1->DifferenzEdit}) {
            texts << field->text();
        }
        texts << Form1->EKoeffLabel->text() << Form1->neueDwzLabel->text();
        return texts.join(QStringLiteral(" | "));
    }

    // The right-click's entries on a control.
    static QStringList PartsShownBy(QWidget* control) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 3),
                                control->mapToGlobal(QPoint(3, 3)));
        QApplication::sendEvent(control, &event);
        EXPECT_TRUE(Form1->CoefficientMenu->isVisible());
        QStringList lines;
        for (const QAction* action : Form1->CoefficientMenu->actions()) {
            EXPECT_FALSE(action->isEnabled());
            lines << action->text();
        }
        Form1->CoefficientMenu->hide();
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
        Settle();
        return lines;
    }
};

// Player H of the regulations' example: 1300, index 77, born 1960, 1 point from six games:
// We 1.308, b 0.875, K0 28, K 24.5, Rn 1292.
TEST_F(RuleSetTest, PlayerHUnderTheFederationsSets) {
    OpenDialog();
    Type("10");
    Type("10");
    Type("1960");
    ASSERT_EQ(Focused(), EKoDialog->TIndexEdit);
    Type("77");
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focused(), EKoDialog->Button1);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focused(), EKoDialog->Button2);
    Choose(RuleSetId::Wo2026);
    EXPECT_EQ(EKoDialog->RegelwerkComboBox->currentText(), "DWZ ab 8.6.2026");
    Ok();
    EXPECT_EQ(Calc.TIndex, 11);     // "over 10"
    EXPECT_EQ(Calc.GebJahr, 1970);  // raised as always; 56 or 66 is the same group

    TypeTournament("1300", {"1950", "1700", "1494", "1179", "1476", "1800"});
    EXPECT_EQ(Form1->EwertEdit->text(), "1,308");
    EXPECT_EQ(Form1->PunkteEdit->text(), "1,5");
    EXPECT_EQ(Form1->EKoeffEdit->text(), "32,0");  // W >= We: K0 28 + a 4
    PointsDown();
    EXPECT_EQ(Form1->PunkteEdit->text(), "1");
    EXPECT_EQ(Form1->EKoeffLabel->text(), "K-Faktor");
    EXPECT_EQ(Form1->EKoeffEdit->text(), "24,5");
    EXPECT_EQ(Form1->neueDWZEdit->text(), "1292");
    EXPECT_EQ(Form1->DifferenzEdit->text(), "-8");
    EXPECT_EQ(Form1->RundenEdit->text(), "6");
    EXPECT_FALSE(Form1->LeistungEdit->text().isEmpty());
    EXPECT_EQ(Form1->EKoeffEdit->palette().color(QPalette::Text), QColor(255, 0, 0));

    const QStringList parts = {"DWZ ab 8.6.2026", "K0 (Grundwert) = 28", "a (Erfolgszuschlag) = 0",
                               "b (Bremsfaktor) = 0,875", "K = 24,5"};
    EXPECT_EQ(PartsShownBy(Form1->EKoeffEdit), parts);
    EXPECT_EQ(PartsShownBy(Form1->EKoeffLabel), parts);

    // K by hand goes to whole numbers; OK derives it anew.
    CoefficientUp();
    EXPECT_EQ(Form1->EKoeffEdit->text(), "25,0");
    EXPECT_EQ(PartsShownBy(Form1->EKoeffEdit).last(), "K = 25,0 (von Hand)");
    OpenDialog();
    Ok();
    EXPECT_EQ(Form1->EKoeffEdit->text(), "24,5");
    EXPECT_EQ(Form1->neueDWZEdit->text(), "1292");

    // Until 7 June 2026: E0 = 1.3^4 + 15, no fB (over 20), no SBr (R0 not below 1300), E 18;
    // Rn = 1300 + 800 (1 - 1.308) / (18 + 6) = 1289.7.
    Choose(RuleSetId::WoBis2026);
    EXPECT_EQ(Form1->EKoeffLabel->text(), "E.-Koeff.");
    EXPECT_EQ(Form1->EKoeffEdit->text(), "18");
    EXPECT_EQ(Form1->EKoeffEdit->palette().color(QPalette::Text), QColor(0, 0, 0));
    EXPECT_EQ(Form1->EwertEdit->text(), "1,308");
    EXPECT_EQ(Form1->neueDWZEdit->text(), "1290");
    EXPECT_EQ(Form1->DifferenzEdit->text(), "-10");
    EXPECT_EQ(PartsShownBy(Form1->EKoeffEdit),
              QStringList({"DWZ bis 7.6.2026", "E0 = (R0/1000)^4 + J = 17,856",
                           "fB (Beschleunigungsfaktor) = 1", "SBr (Bremszuschlag) = 0", "E = 18"}));
    EXPECT_TRUE(errors.empty()) << errors.join(" | ").toStdString();
}

struct LabelCase {
    RuleSetId id;
    const char* coefficient;
    const char* newRating;
    const char* ageNote;    // EKoMaxDatum on 22 December 2026
    const char* indexNote;  // Label4
};
void PrintTo(const LabelCase& c, std::ostream* os) {
    *os << pavona::Info(c.id).name;
}

class RuleSetLabels : public RuleSetTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(RuleSetLabels, NameTheCoefficientAndTheLimitsThatHold) {
    const LabelCase& c = GetParam();
    Choose(c.id == RuleSetId::Wo2026 ? RuleSetId::FideElo : RuleSetId::Wo2026);
    Choose(c.id);
    EXPECT_EQ(Form1->EKoeffLabel->text(), c.coefficient);
    EXPECT_EQ(Form1->neueDwzLabel->text(), c.newRating);
    EXPECT_EQ(EKoDialog->Label2->text(), "nicht relevant, wenn vor dem");
    EXPECT_EQ(EKoDialog->EKoMaxDatum->text(), c.ageNote);
    EXPECT_EQ(EKoDialog->Label4->text(), QString::fromUtf8(c.indexNote));
    // Legible in place: the label ends before "Punkte", the notes inside the dialog.
    EXPECT_LE(Form1->EKoeffLabel->geometry().right(), Form1->PunkteLabel->x());
    EXPECT_LE(EKoDialog->Label4->geometry().right(), EKoDialog->width());
}

INSTANTIATE_TEST_SUITE_P(
    Sets, RuleSetLabels,
    ::testing::Values(LabelCase{RuleSetId::WoBis2026, "E.-Koeff.", "neue DWZ", "1.1.2001",
                                "nicht relevant, wenn größer als 5"},
                      LabelCase{RuleSetId::Wo2026, "K-Faktor", "neue DWZ", "1.1.2001",
                                "nicht relevant, wenn größer als 10"},
                      LabelCase{RuleSetId::FideElo, "K-Faktor", "neue Elo", "1.1.2008",
                                "nicht relevant für die Elo"},
                      // Back from another set: the classic texts.
                      LabelCase{RuleSetId::Klassisch, "E.-Koeff.", "neue DWZ", "22.12.2001",
                                "nicht relevant, wenn größer als 5"}));

TEST_F(RuleSetTest, TheDialogGrowsByOneRowBelowItsButtons) {
    EXPECT_EQ(EKoDialog->RegelwerkLabel->text(), "Regelwerk :");
    QStringList names;
    for (int i = 0; i < EKoDialog->RegelwerkComboBox->count(); ++i) {
        names << EKoDialog->RegelwerkComboBox->itemText(i);
    }
    EXPECT_EQ(names, QStringList({"Klassisch", "DWZ bis 7.6.2026", "DWZ ab 8.6.2026", "FIDE-Elo"}));
    EXPECT_EQ(EKoDialog->RegelwerkComboBox->currentIndex(), 0);
    // Room for the longest name, and the label clear of the list.
    EXPECT_LE(EKoDialog->RegelwerkComboBox->sizeHint().width(),
              EKoDialog->RegelwerkComboBox->width());
    const QLabel* label = EKoDialog->RegelwerkLabel;
    EXPECT_LE(label->x() + label->fontMetrics().horizontalAdvance(label->text()),
              EKoDialog->RegelwerkComboBox->x());
    const QRect buttons = EKoDialog->Button1->geometry().united(EKoDialog->Button2->geometry());
    for (const QWidget* control : {static_cast<QWidget*>(EKoDialog->RegelwerkLabel),
                                   static_cast<QWidget*>(EKoDialog->RegelwerkComboBox)}) {
        EXPECT_GT(control->y(), buttons.bottom());
        EXPECT_TRUE(EKoDialog->rect().contains(control->geometry()))
            << control->objectName().toStdString();
    }
    EXPECT_FALSE(EKoDialog->RegelwerkComboBox->toolTip().isEmpty());
    EXPECT_TRUE(EKoDialog->TIndexEdit->toolTip().isEmpty());
    // Under Klassisch the E field keeps its edit menu.
    EXPECT_EQ(Form1->EKoeffEdit->contextMenuPolicy(), Qt::DefaultContextMenu);
}

TEST_F(RuleSetTest, ResultsTheSetDoesNotDefineStayEmpty) {
    Choose(RuleSetId::Wo2026);
    Ok();
    // Four games: no performance; the new rating all the same (W = We).
    TypeTournament("1500", {"1500", "1500", "1500", "1500"});
    EXPECT_EQ(Form1->RundenEdit->text(), "4");
    EXPECT_EQ(Form1->LeistungEdit->text(), "");
    EXPECT_EQ(Form1->neueDWZEdit->text(), "1500");
    EXPECT_EQ(Form1->DifferenzEdit->text(), "0");

    // A first rating from five draws against 1500: 1500 corrected to 1540; with no point none.
    SchalterForm->SpeedButton2Click();
    TypeTournament("", {"1500", "1500", "1500", "1500", "1500"});
    EXPECT_EQ(Form1->PunkteEdit->text(), "2,5");
    EXPECT_EQ(Form1->neueDWZEdit->text(), "1540");
    EXPECT_EQ(Form1->EKoeffEdit->text(), "**");
    EXPECT_EQ(Form1->DifferenzEdit->text(), "");
    for (int i = 0; i < 5; ++i) {
        PointsDown();
    }
    EXPECT_EQ(Form1->PunkteEdit->text(), "0");
    EXPECT_EQ(Form1->neueDWZEdit->text(), "");
    EXPECT_EQ(Form1->LeistungEdit->text(), "");
    EXPECT_EQ(Form1->EwertEdit->text(), "");
    EXPECT_EQ(Form1->NiveauEdit->text(), "1500");
    EXPECT_TRUE(errors.empty()) << errors.join(" | ").toStdString();
}

// FIDE: 1650 against 1650, 1750 and 1550 expects 0.50 + 0.36 + 0.64; K 20, two points: +10.
// K by hand 21: +10.5, rounded away from zero. Back to Klassisch everything is as it was.
TEST_F(RuleSetTest, FideEloAndBackToKlassisch) {
    TypeTournament("1650", {"1650", "1750", "1550"});
    PointsUp();
    const QString classic = Shown();
    pavona::CalcState before = Calc;

    Choose(RuleSetId::FideElo);
    EXPECT_EQ(Form1->neueDwzLabel->text(), "neue Elo");
    EXPECT_EQ(Form1->EKoeffLabel->text(), "K-Faktor");
    EXPECT_EQ(Form1->EKoeffEdit->text(), "20");
    EXPECT_EQ(Form1->EwertEdit->text(), "1,500");
    EXPECT_EQ(Form1->neueDWZEdit->text(), "1660");
    EXPECT_EQ(Form1->DifferenzEdit->text(), "+10");
    CoefficientUp();
    EXPECT_EQ(Form1->EKoeffEdit->text(), "21");
    EXPECT_EQ(Form1->neueDWZEdit->text(), "1661");
    EXPECT_EQ(PartsShownBy(Form1->EKoeffLabel), QStringList({"FIDE-Elo", "K = 21 (von Hand)"}));

    Choose(RuleSetId::Klassisch);
    EXPECT_EQ(Shown(), classic);
    before.Calcs = Calc.Calcs;
    EXPECT_EQ(Calc, before);
    EXPECT_EQ(Form1->EKoeffEdit->contextMenuPolicy(), Qt::DefaultContextMenu);
    EXPECT_TRUE(errors.empty()) << errors.join(" | ").toStdString();
}

// Five draws against 1200 and FIDE's two hypothetical draws against 1800: 3.5 of 7 against an
// average of 9600 / 7, so 1371, shown but not published.
TEST_F(RuleSetTest, AFideFirstRatingBelow1400IsMarkedAsNotPublished) {
    Choose(RuleSetId::FideElo);
    TypeTournament("", {"1200", "1200", "1200", "1200", "1200"});
    EXPECT_EQ(Form1->PunkteEdit->text(), "2,5");
    EXPECT_EQ(Form1->neueDWZEdit->text(), "(1371)");
    EXPECT_TRUE(Form1->neueDWZEdit->toolTip().contains("nicht veröffentlicht"));
    EXPECT_EQ(Form1->DifferenzEdit->text(), "");

    // Straight back, without passing the other sets.
    ui::FocusTo(EKoDialog->RegelwerkComboBox);
    ASSERT_TRUE(QTest::qWaitFor([] { return Focused() == EKoDialog->RegelwerkComboBox; }));
    Key(Qt::Key_Home);
    ASSERT_EQ(Form1->RuleSet(), RuleSetId::Klassisch);
    EXPECT_EQ(Form1->neueDWZEdit->toolTip(), "Neue DWZ-Zahl");
    EXPECT_TRUE(errors.empty()) << errors.join(" | ").toStdString();
}

// The dialog's one hint follows the program-wide switch; its other controls have none.
TEST_F(RuleSetTest, TheListHasAHintOfItsOwn) {
    OpenDialog();
    auto hintOn = [](QWidget* control) {
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        const QPoint pos = control->rect().center();
        QHelpEvent event(QEvent::ToolTip, pos, control->mapToGlobal(pos));
        QApplication::sendEvent(control, &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_TRUE(hintOn(EKoDialog->RegelwerkComboBox).startsWith("Regelwerk der Auswertung"));
    EXPECT_TRUE(hintOn(EKoDialog->RegelwerkComboBox).contains("Geburtsjahr"));
    EXPECT_EQ(hintOn(EKoDialog->TIndexEdit), "");
    EXPECT_EQ(hintOn(EKoDialog->Button2), "");
    Form1->SetShowHint(false);
    EXPECT_EQ(hintOn(EKoDialog->RegelwerkComboBox), "");
    QToolTip::hideText();
}

// Points stepped up, then an opponent removed: the German message, and the program goes on.
TEST_F(RuleSetTest, MorePointsThanGamesGetAMessage) {
    Choose(RuleSetId::Wo2026);
    Ok();
    TypeTournament("1500", {"1500", "1500"});
    PointsUp();
    PointsUp();
    EXPECT_EQ(Form1->PunkteEdit->text(), "2");
    ui::FocusTo(Field(2));
    Key(Qt::Key_Backspace);  // the text was selected
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("Mehr Punkte als Partien")) << errors[0].toStdString();
    // Typed anew: each of "1", "15", "150" is no opponent yet, as for the classic rules.
    Type("1500");
    EXPECT_EQ(errors.size(), 4);
    EXPECT_EQ(errors.filter("Mehr Punkte als Partien").size(), errors.size());
    // We 1.0; K0 30 (index 10, 26 and over), a 4: K 34.
    EXPECT_EQ(Form1->EKoeffEdit->text(), "34,0");
    EXPECT_EQ(Form1->neueDWZEdit->text(), "1534");
}

TEST_F(RuleSetTest, TheChoiceSurvivesARestart) {
    Choose(RuleSetId::Wo2026);
    EndProgram();
    const pavona::settings::ProfileFile ini(IniPath().toStdString());
    EXPECT_EQ(ini.ReadString("Version 1.71", "Regelwerk", ""), "wo-2026");

    Start();
    EXPECT_EQ(Form1->RuleSet(), RuleSetId::Wo2026);
    EXPECT_EQ(Form1->EKoeffLabel->text(), "K-Faktor");
    EXPECT_EQ(EKoDialog->RegelwerkComboBox->currentText(), "DWZ ab 8.6.2026");
    EXPECT_EQ(EKoDialog->Label4->text(), "nicht relevant, wenn größer als 10");

    // Back to Klassisch: a file that names a set keeps naming one.
    Choose(RuleSetId::Klassisch);
    EndProgram();
    EXPECT_EQ(ini.ReadString("Version 1.71", "Regelwerk", ""), "klassisch");
}

class StoredRuleSet : public RuleSetTest,
                      public ::testing::WithParamInterface<std::pair<const char*, RuleSetId>> {
  protected:
    StoredRuleSet() {
        startWindows = false;
        WriteIni(QByteArray("[Version 1.71]\r\nLifes=3\r\nRegelwerk=") + GetParam().first + "\r\n");
    }
};

TEST_P(StoredRuleSet, IsReadAtStart) {
    Start();
    EXPECT_EQ(Form1->RuleSet(), GetParam().second);
    EXPECT_EQ(EKoDialog->RegelwerkComboBox->currentIndex(), static_cast<int>(GetParam().second));
}

INSTANTIATE_TEST_SUITE_P(Values, StoredRuleSet,
                         ::testing::Values(std::pair{"fide", RuleSetId::FideElo},
                                           std::pair{" WO-BIS-2026", RuleSetId::WoBis2026},
                                           std::pair{"wo 2026", RuleSetId::Klassisch},
                                           std::pair{"", RuleSetId::Klassisch}));

TEST_F(RuleSetTest, AClassicFileGetsNoRuleSetKey) {
    TypeTournament("1650", {"1650"});
    Choose(RuleSetId::FideElo);
    Choose(RuleSetId::Klassisch);
    EndProgram();
    EXPECT_FALSE(ReadIni().contains("Regelwerk")) << ReadIni().toStdString();
}

// The window in the set's words: the rating's name, the coefficient's label, each with its
// accessible name; the set in the caption. Klassisch keeps its own.
TEST_F(RuleSetTest, TheWindowSpeaksTheSetsLanguage) {
    struct Case {
        RuleSetId id;
        const char* oldRating;
        const char* coefficient;
        const char* newRating;
        const char* caption;
    };
    const Case cases[] = {
        {RuleSetId::FideElo, "alte Elo", "K-Faktor", "neue Elo", "Pavona · FIDE-Elo"},
        {RuleSetId::Wo2026, "alte DWZ", "K-Faktor", "neue DWZ", "Pavona · DWZ ab 6/26"},
        {RuleSetId::WoBis2026, "alte DWZ", "E.-Koeff.", "neue DWZ", "Pavona · DWZ bis 6/26"},
        {RuleSetId::Klassisch, "alte DWZ", "E.-Koeff.", "neue DWZ", "Pavona                V 1.71"},
    };
    EXPECT_EQ(EKoDialog->RegelwerkComboBox->accessibleName(), "Regelwerk");
    for (const Case& c : cases) {
        Choose(c.id);
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(Form1->windowTitle(), QString::fromUtf8(c.caption));
        // No wider than the classic caption, which the window's title bar was made for.
        const QFontMetrics metrics(Form1->font());
        EXPECT_LE(metrics.horizontalAdvance(Form1->windowTitle()),
                  metrics.horizontalAdvance(QString::fromLatin1(kClassicCaption)));
        EXPECT_EQ(Form1->alteDwzLabel->text(), c.oldRating);
        EXPECT_EQ(Form1->DwzAltEdit->accessibleName(), c.oldRating);
        EXPECT_EQ(Form1->EKoeffEdit->accessibleName(), c.coefficient);
        EXPECT_EQ(Form1->SpinButton1->accessibleName(), c.coefficient);
        EXPECT_EQ(Form1->SpinButton1->upButton()->accessibleName(),
                  QString::fromUtf8(c.coefficient) + QString::fromUtf8(" höher"));
        EXPECT_EQ(Form1->neueDWZEdit->accessibleName(), c.newRating);
        EXPECT_EQ(Form1->neueDwzLabel->accessibleName(), c.newRating);
        const QString rating = QString::fromUtf8(c.oldRating).mid(5);
        EXPECT_TRUE(Form1->DwzAltEdit->toolTip().contains("die alte " + rating)) << c.oldRating;
        EXPECT_LE(Form1->alteDwzLabel->geometry().right(), Form1->EKoeffLabel->x());
    }
    // The coefficient's hint explains the set's coefficient.
    Choose(RuleSetId::Wo2026);
    EXPECT_TRUE(Form1->EKoeffEdit->toolTip().contains("K0"))
        << Form1->EKoeffEdit->toolTip().toStdString();
    Choose(RuleSetId::Klassisch);
    EXPECT_TRUE(Form1->EKoeffEdit->toolTip().startsWith("Der Entwicklungskoeffizient wird"));
    EXPECT_TRUE(errors.empty()) << errors.join(" | ").toStdString();
}

// Qt's own texts are German too: the fields' edit menu.
TEST_F(RuleSetTest, TheEditMenuIsGerman) {
    const std::unique_ptr<QMenu> menu(Form1->DwzAltEdit->createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        texts << action->text();
    }
    EXPECT_TRUE(texts.join(" ").contains("&Rückgängig")) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.join(" ").contains("Alles auswählen")) << texts.join(" | ").toStdString();
}

// Index 77 under Klassisch is kept as 10 there; under WO 2026 it is "over 10" (K0 28 for
// player H, not 30), and back under Klassisch 10 again.
TEST_F(RuleSetTest, AnIndexOverTenKeepsWhatWasTyped) {
    OpenDialog();
    Type("10");
    Type("10");
    Type("1960");
    Type("77");
    Ok();
    EXPECT_EQ(Calc.TIndex, 10);
    Choose(RuleSetId::Wo2026);
    EXPECT_EQ(Calc.TIndex, 11);
    ui::FocusTo(Form1->DwzAltEdit);
    Settle();
    TypeTournament("1300", {"1950", "1700", "1494", "1179", "1476", "1800"});
    PointsDown();
    EXPECT_EQ(Form1->EKoeffEdit->text(), "24,5");  // K0 28 * b 0.875
    Choose(RuleSetId::Klassisch);
    EXPECT_EQ(Calc.TIndex, 10);
    EXPECT_TRUE(errors.empty()) << errors.join(" | ").toStdString();
}

}  // namespace
