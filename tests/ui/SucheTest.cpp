// The player search on the real windows: F3 and the context menu open it, typing searches, Enter
// takes a player into an opponent field or the old-rating field as if he had been typed, Escape
// returns, and without a list the import, also cancelled.

#include <QContextMenuEvent>
#include <QFileDialog>
#include <QMenu>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTableView>

#include "Fixture.h"
#include "engine/RuleSet.h"
#include "lists/Database.h"
#include "tests/lists/ListFiles.h"
#include "ui/Suche.h"
#include "ui/Unit4.h"

namespace {

using pavona::lists::testing::FideLine;
using pavona::lists::testing::kClubsHeader;
using pavona::lists::testing::kDwzHeader2;
using pavona::lists::testing::kFideHeader;

// Invented players of both lists: the federation's players and clubs, FIDE's text list.
const std::string kPlayers = kDwzHeader2 +
                             "101,C0327,1044,A,\"Müller,Hans\",M,D,1980,202611,1650,23,1702,,"
                             "4611111,GER\r\n"
                             "102,C0327,1045,A,\"Müller,Anna\",W,D,2008,202611,1830,4,,,,\r\n"
                             "103,C0328,7,A,\"Mühlbauer,Eva\",W,D,,202610,1544,12,,,,\r\n"
                             "104,C0329,12,A,\"Schmidt,Peter\",M,D,1961,202501,1420,5,,,,\r\n";
// The club numbers join these rows to the second column of kPlayers. C0329, the number of Schmidt,
// Peter, has no row here, so his club comes without a name.
const std::string kClubs = kClubsHeader +
                           "C0327,C,C03,SK Musterstadt\r\n"
                           "C0328,C,C03,TSV Beispielhausen\r\n";
// The one player known only to the second list: he has an Elo and no DWZ. His name is written with
// "ue", so finding him with "mül" shows that the search treats both spellings alike.
const std::string kFide =
    kFideHeader + FideLine("1610001", "Muellner, Karl", "AUT", "2010", "20", "1975", "");

// A players file of the federation's list with that many invented players.
std::string ManyPlayers(int count) {
    // Numbers run from 1 without repeats, and every name begins with "Spieler", so one search word
    // tells whether any of these rows arrived. The rating stays between 1000 and 2499: row 1499
    // gets 2499, row 1500 starts again at 1000. A count of 0 gives the header alone.
    std::string text = kDwzHeader2;
    for (int i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        text += n + ",C0400," + n + ",A,\"Spieler" + n + ",Max\",M,D,1990,202611," +
                std::to_string(1000 + i % 1500) + ",3,,,,\r\n";
    }
    return text;
}

// Runs the player search on the windows that WindowTest starts. The constructor fills a database
// in the temporary directory and points the global list path at it; the tests then type, open the
// dialog with PressF3, choose with Pick and compare Display with a second run through TypedByHand.
// The dialog is reached anew through SpielerSuche() each time, so no pointer to it is kept while
// windows are destroyed and started again.
class SearchTest : public WindowTest {
  protected:
    // The database of the small lists, made before the windows start.
    SearchTest() {
        // The path is global state that the dialog reads, so it has to be set before a test opens
        // the search. The local database object below is gone when the constructor ends, before
        // the test body uses the same file.
        SetRatingListPath(DatabasePath());
        pavona::lists::Database db(FilePath(DatabasePath()));
        // Only the first pair spells out its type; the braced entries after it take that type. The
        // three sources go one after another into the same database, so the players of both lists
        // are found by one search.
        for (const auto& [name, text] :
             {std::pair{"spieler.csv", kPlayers}, {"vereine.csv", kClubs}, {"fide.txt", kFide}}) {
            db.Import(FilePath(WriteFile(QString::fromLatin1(name), text)));
        }
    }
    // Runs before the members of the base class are destroyed, so the global path is given up
    // before the temporary directory it points into disappears.
    ~SearchTest() override { SetRatingListPath(QString()); }

    QString DatabasePath() const { return dir.filePath(QStringLiteral("wertungslisten.sqlite")); }
    static std::filesystem::path FilePath(const QString& path) {
        // encodeName gives the bytes the file system uses, so a temporary path with special
        // characters names the same file for Qt and for the standard library.
        return QFile::encodeName(path).toStdString();
    }
    QString WriteFile(const QString& name, const std::string& text) const {
        const QString path = dir.filePath(name);
        QFile file(path);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method has to
        // return the path. The file is closed when the method returns, so the caller finds its
        // whole content on disk.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
        return path;
    }

    static TSpielerSuche* Dialog() { return SpielerSuche(); }

    // F3 in the focused field; the dialog comes up for it with the focus in its name field, or
    // without a list on its import button.
    static void PressF3() {
        // Read before the key is sent: once the dialog is up the focus is inside it, and the field
        // it was opened for could no longer be told from the focus.
        QWidget* field = Focused();
        Key(Qt::Key_F3);
        // Showing the dialog and moving the focus take turns of the event loop, hence the wait for
        // both. The cast gives the two branches the common type QWidget. A failed ASSERT leaves
        // only this helper; the calling test goes on.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return Dialog()->isVisible() &&
                   Focused() == (Dialog()->SuchEdit->isEnabled()
                                     ? static_cast<QWidget*>(Dialog()->SuchEdit)
                                     : Dialog()->ImportButton);
        })) << FocusedName().toStdString();
        // The dialog remembers the field it was called from, and that is where the chosen player
        // will go.
        ASSERT_EQ(Dialog()->Field(), field);
    }

    // The listed names, best first.
    static QStringList Names() {
        QStringList names;
        // Reads the matches themselves and not the cells of the view. Pick uses the position in
        // this list as a row number, so both must keep the same order.
        for (const ListPlayer& p : Dialog()->Treffer()) {
            names << p.name;
        }
        return names;
    }

    // Moves down the list to the player and takes him with Enter.
    static void Pick(const QString& name) {
        // indexOf gives -1 for a name that is not listed, which the next line turns into a
        // failure. The way down is counted from row 0, the row that is current after typing: for
        // "mül" the player "Müller, Hans" is row 1 and needs one Down.
        const qsizetype row = Names().indexOf(name);
        ASSERT_GE(row, 0) << name.toStdString() << " not in " << Names().join(", ").toStdString();
        for (qsizetype i = 0; i < row; ++i) {
            Key(Qt::Key_Down);
        }
        // Checked before Enter, so that a wrong row stops here and does not fill the field with
        // another player.
        ASSERT_EQ(Dialog()->TrefferView->currentIndex().row(), row);
        Key(Qt::Key_Return);
    }

    // Everything the main window shows.
    static QString Display() {
        // The texts are joined in a fixed order with a separator, so an empty field keeps its
        // place and two runs can be compared as one string. The opponent fields are not among
        // them; tests check those on their own.
        QStringList texts;
        for (QLineEdit* field : {Form1->DwzAltEdit, Form1->EKoeffEdit, Form1->PunkteEdit,
                                 Form1->EwertEdit, Form1->LeistungEdit, Form1->neueDWZEdit,
                                 Form1->RundenEdit, Form1->NiveauEdit, Form1->DifferenzEdit}) {
            texts << field->text();
        }
        return texts.join(QStringLiteral(" | "));
    }

    // A second run in a fresh directory, typed by hand: what the search must give.
    template <class F>
    QString TypedByHand(F&& typing) {
        // The windows of the first run end here, so whatever a test wants from them must be read
        // before the call. The new ones start with a fresh working directory and find nothing the
        // first run may have stored in the old one. After the call no windows are left, and Form1
        // or Field must not be used again without a new Start.
        windows.reset();
        QTemporaryDir other;
        QDir::setCurrent(other.path());
        Start();
        typing();
        const QString shown = Display();
        windows.reset();
        // Set back before "other" is destroyed at the end of the method, so the working directory
        // is never one that has been removed.
        QDir::setCurrent(dir.path());
        return shown;
    }
};

// No list yet: the database file does not exist.
class NoListTest : public SearchTest {
  protected:
    // The base constructor has already built its database and set its path; this body runs after
    // it and moves the setting to a directory "neu" that nobody has made. The base destructor
    // resets the path for this class too.
    NoListTest() { SetRatingListPath(dir.filePath(QStringLiteral("neu/wertungslisten.sqlite"))); }
};

// ---------------------------------------------------------------------------------------------
// Opening, searching, closing

TEST_F(SearchTest, F3OpensBesideTheFieldAndTypingSearches) {
    // The first four digits complete the old rating, and the focus moves on by itself to the first
    // opponent.
    Type("1700");
    ASSERT_EQ(Focused(), Field(1));
    PressF3();
    EXPECT_EQ(Dialog()->windowTitle(), "Spieler suchen");
    EXPECT_TRUE(Dialog()->isModal());
    // Beside the field, not over it.
    const QRect field(Field(1)->mapToGlobal(QPoint(0, 0)), Field(1)->size());
    // frameGeometry takes in the title bar and is measured on the screen, so the field's rectangle
    // was mapped to screen coordinates to be comparable.
    EXPECT_FALSE(Dialog()->frameGeometry().intersects(field));

    Type("mül");
    // Best first does not mean highest rating first: Muellner has 2010 and comes last, behind 1830
    // and 1650. Mühlbauer is missing because her name differs at the third letter.
    EXPECT_EQ(Names(), QStringList({"Müller, Anna", "Müller, Hans", "Muellner, Karl"}));
    EXPECT_EQ(Dialog()->TrefferView->currentIndex().row(), 0);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    EXPECT_EQ(Dialog()->TrefferView->currentIndex().row(), 2);
    Key(Qt::Key_Up);
    EXPECT_EQ(Dialog()->TrefferView->currentIndex().row(), 1);
    EXPECT_EQ(Dialog()->SuchEdit->text(), "mül");  // the arrows moved in the list only

    // The columns: name, club or federation, DWZ with index, Elo, year of birth, list date.
    const QAbstractItemModel* model = Dialog()->TrefferView->model();
    QStringList row;
    for (int column = 0; column < model->columnCount(); ++column) {
        row << model->index(0, column).data().toString();
    }
    // The date column stands on both sides of this comparison, so it proves only the first five
    // columns; the pattern below checks the form of the date. The empty fourth column is right for
    // a player without Elo.
    EXPECT_EQ(row.join(" | "), "Müller, Anna | SK Musterstadt | 1830-4 |  | 2008 | " + row[5]);
    EXPECT_TRUE(QRegularExpression("^DWZ \\d\\d\\.\\d\\d\\.\\d{4}$").match(row[5]).hasMatch())
        << row[5].toStdString();
    // Typing goes on after the text already there, so the search is now for "mülx".
    Type("x");
    EXPECT_TRUE(Names().isEmpty());
    EXPECT_EQ(Dialog()->HinweisLabel->text(), "Kein Spieler gefunden.");
    EXPECT_TRUE(errors.empty());
}

TEST_F(SearchTest, EscapeClosesAndTheFocusReturnsWithNothingChanged) {
    Type("1700");
    Key(Qt::Key_Down);
    ASSERT_EQ(Focused(), Field(2));
    const QString before = Display();
    // An unchanged display would not reveal a calculation that ended in the same values, so this
    // counter is compared as well.
    const std::int32_t calcs = Calc.Calcs;
    PressF3();
    Type("mül");
    Key(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([] { return !Dialog()->isVisible(); }));
    // Hiding the dialog and giving the focus back are separate steps, so each has its own wait.
    ASSERT_TRUE(QTest::qWaitFor([] { return Focused() == Field(2); }))
        << FocusedName().toStdString();
    EXPECT_EQ(Display(), before);
    EXPECT_EQ(Field(2)->text(), "");
    EXPECT_EQ(Calc.Calcs, calcs);
    // The classic keys work on as before.
    Type("1500");
    EXPECT_EQ(Focused(), Field(3));
    EXPECT_EQ(Calc.Gegner[2], 1500);
}

TEST_F(SearchTest, EveryRatingFieldOffersTheSearchInItsContextMenu) {
    // Opens the window of the further opponents first: field 30 lies there and could not take the
    // focus while that window is hidden.
    Form2->OpenAtEnterPosition();
    for (QLineEdit* field : {Form1->DwzAltEdit, static_cast<QLineEdit*>(Field(5)),
                             static_cast<QLineEdit*>(Field(30))}) {
        SCOPED_TRACE(field->objectName().toStdString());
        ui::FocusTo(field);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Focused() == field; }));
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 3),
                                field->mapToGlobal(QPoint(3, 3)));
        // sendEvent delivers at once and returns only when the field has handled the event. The
        // menu therefore has to open without an event loop of its own, or the lines below would
        // not be reached.
        QApplication::sendEvent(field, &event);
        QMenu* menu = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu != nullptr && menu->isVisible();
        }));
        // The field's own entries stay, the search comes last.
        const QList<QAction*> actions = menu->actions();
        // Separators count as actions too, so the search with a separator alone would make two.
        // More than two means that entries of the field are there as well.
        ASSERT_GT(actions.size(), 2);
        QAction* search = actions.last();
        EXPECT_EQ(search->text(), "In der Wertungsliste suchen…");
        EXPECT_EQ(search->shortcut(), QKeySequence(Qt::Key_F3));
        // Hidden before the action is triggered, so that no popup holds the input when the modal
        // dialog opens. The menu itself must survive this, since its action is used just below.
        menu->hide();
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
        search->trigger();
        ASSERT_TRUE(QTest::qWaitFor([] { return Dialog()->isVisible(); }));
        EXPECT_EQ(Dialog()->Field(), field);
        Key(Qt::Key_Escape);
        // The next field is focused at the start of the next round, so the returning focus has to
        // arrive first or it could take the focus away again.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Focused() == field; }));
    }
    EXPECT_TRUE(errors.empty());
}

// ---------------------------------------------------------------------------------------------
// Taking a player

TEST_F(SearchTest, TakenIntoAnOpponentFieldAsIfTyped) {
    Type("1700");
    PressF3();
    Type("mül");
    Pick("Müller, Hans");
    ASSERT_TRUE(QTest::qWaitFor([] { return !Dialog()->isVisible(); }));
    // His row holds 1650 as DWZ and 1702 as Elo; under the rule set the window starts with, the
    // DWZ is taken.
    EXPECT_EQ(Field(1)->text(), "1650");
    EXPECT_EQ(Calc.Gegner[1], 1650);
    // The field is finished as by its fourth digit: the focus moves on.
    ASSERT_TRUE(QTest::qWaitFor([] { return Focused() == Field(2); }))
        << FocusedName().toStdString();
    const QString taken = Display();
    EXPECT_TRUE(errors.empty()) << errors.join("; ").toStdString();

    // The eight digits fill two fields: 1700 completes the old rating, the focus moves, and 1650
    // goes to the first opponent.
    EXPECT_EQ(taken, TypedByHand([] { Type("17001650"); }));
}

TEST_F(SearchTest, TakenIntoFieldNineOpensTheFurtherOpponentsWhereTheSearchGoesOn) {
    Type("1700");
    // Goes straight to the last opponent field before the second window, leaving fields 1 to 8
    // empty.
    ui::FocusTo(Field(9));
    ASSERT_TRUE(QTest::qWaitFor([] { return Focused() == Field(9); }));
    PressF3();
    Type("schm");
    Pick("Schmidt, Peter");
    EXPECT_EQ(Calc.Gegner[9], 1420);
    ASSERT_TRUE(QTest::qWaitFor([] { return Form2->isVisible() && Focused() == Field(10); }))
        << FocusedName().toStdString();
    // From the other window too, and back there.
    PressF3();
    // The dialog was opened from the second window this time, so the focus must return there and
    // not to the main window.
    Key(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([] { return Focused() == Field(10); }))
        << FocusedName().toStdString();
    PressF3();
    Type("mül");
    Pick("Müller, Hans");
    EXPECT_EQ(Calc.Gegner[10], 1650);
    // Only filled fields count as rounds: fields 9 and 10 give 2, whatever their position.
    EXPECT_EQ(Calc.Runden, 2);
    ASSERT_TRUE(QTest::qWaitFor([] { return Focused() == Field(11); }))
        << FocusedName().toStdString();
    EXPECT_TRUE(errors.empty()) << errors.join("; ").toStdString();
}

TEST_F(SearchTest, TakenIntoTheOldRatingFieldWithIndexAndYearOfBirth) {
    // Nothing has been typed yet, so the focus is still in the old-rating field and the search
    // opens for that one.
    PressF3();
    Type("Müller, A");
    Pick("Müller, Anna");
    ASSERT_TRUE(QTest::qWaitFor([] { return !Dialog()->isVisible(); }));
    EXPECT_EQ(Form1->DwzAltEdit->text(), "1830");
    // Year and index go into the fields of the dialog "K" although it is never shown, and from
    // there into the calculation, as the next checks prove.
    EXPECT_EQ(EKoDialog->GebJahrEdit->text(), "2008");
    EXPECT_EQ(EKoDialog->TIndexEdit->text(), "4");
    EXPECT_EQ(Calc.GebJahr, 2008);
    EXPECT_EQ(Calc.TIndex, 4);
    EXPECT_FALSE(EKoDialog->isVisible());
    EXPECT_EQ(Focused(), Field(1));
    // One opponent gives the display results to compare; with the old rating alone the year and
    // index would hardly show.
    Type("1500");
    const QString taken = Display();
    // Copied now because TypedByHand starts new windows and the same global values are then
    // written again.
    const std::int16_t e = Calc.EKoeff;
    const std::int16_t j = Calc.JKoeff;
    EXPECT_TRUE(errors.empty()) << errors.join("; ").toStdString();

    // By hand: the old rating, then year and index in the dialog "K", OK.
    std::int16_t eByHand = 0;
    std::int16_t jByHand = 0;
    // The ASSERT inside the function only ends the typing. The comparison still runs and fails
    // then, because the values typed after that point are missing.
    EXPECT_EQ(taken, TypedByHand([&] {
                  Type("1830");
                  QTest::mouseClick(Form1->Button1, Qt::LeftButton);
                  ASSERT_TRUE(QTest::qWaitFor([] { return Focused() == EKoDialog->GebTagEdit; }));
                  ui::FocusTo(EKoDialog->GebJahrEdit);
                  // The fourth digit of the year moves the focus to the index field, which is why
                  // the single "4" needs no focus call.
                  Type("2008");
                  Type("4");
                  QTest::mouseClick(EKoDialog->Button1, Qt::LeftButton);
                  Type("1500");
                  eByHand = Calc.EKoeff;
                  jByHand = Calc.JKoeff;
              }));
    EXPECT_EQ(e, eByHand);
    EXPECT_EQ(j, jByHand);
}

TEST_F(SearchTest, AMissingYearOfBirthIsReportedAndTheStoredOneStays) {
    PressF3();
    Type("Mühl");
    // Her row has an index of 12 and an empty year. The rating and the index are still taken; only
    // the year is left as it was.
    Pick("Mühlbauer, Eva");
    EXPECT_EQ(Form1->DwzAltEdit->text(), "1544");
    EXPECT_EQ(Calc.TIndex, 10);  // 12 is confirmed as 10, as OK does
    EXPECT_EQ(Calc.GebJahr, 1970);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0],
              "Für „Mühlbauer, Eva“ steht in der Wertungsliste kein Geburtsjahr: es gilt weiter "
              "das Geburtsjahr 1970.");
}

TEST_F(SearchTest, TheRuleSetChoosesDwzOrEloAndAPlayerWithoutItFillsNothing) {
    struct Case {
        pavona::RuleSetId ruleSet;
        const char* player;
        const char* filled;  // empty: refused with the message
        const char* message;
    };
    // The three players cover the combinations: Hans has both ratings and shows which one is
    // chosen, Karl has only an Elo, Anna only a DWZ. A refused player is one with an empty
    // "filled" and a message.
    const Case cases[] = {
        {pavona::RuleSetId::Klassisch, "Müller, Hans", "1650", ""},
        {pavona::RuleSetId::Wo2026, "Müller, Hans", "1650", ""},
        {pavona::RuleSetId::FideElo, "Müller, Hans", "1702", ""},
        {pavona::RuleSetId::Klassisch, "Muellner, Karl", "",
         "„Muellner, Karl“ hat keine DWZ in der Wertungsliste."},
        {pavona::RuleSetId::FideElo, "Muellner, Karl", "2010", ""},
        {pavona::RuleSetId::FideElo, "Müller, Anna", "",
         "„Müller, Anna“ hat keine Elo in der Wertungsliste."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.player) + " / " + std::string(pavona::Info(c.ruleSet).name));
        // Every case starts with new windows and an empty error list, so a rating or message of
        // the case before cannot pass for a result of this one.
        windows.reset();
        Start();
        errors.clear();
        Form1->SetRuleSet(c.ruleSet);
        Type("1700");
        ASSERT_EQ(Focused(), Field(1));
        PressF3();
        Type("mül");
        // The search lists all three names under every rule set. The rating is looked at only when
        // a player is taken, so even one who will be refused can be picked.
        Pick(QString::fromUtf8(c.player));
        EXPECT_EQ(Field(1)->text(), QString::fromUtf8(c.filled));
        if (*c.message != '\0') {
            EXPECT_EQ(errors, QStringList({QString::fromUtf8(c.message)}));
            EXPECT_TRUE(Dialog()->isVisible());  // another can be chosen
            // The refused rating left no round behind: the opponent field is empty and nothing was
            // counted.
            EXPECT_EQ(Calc.Runden, 0);
            Key(Qt::Key_Escape);
        } else {
            EXPECT_TRUE(errors.empty());
            EXPECT_EQ(Calc.Runden, 1);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Without a list, and the import

TEST_F(NoListTest, TheDialogSaysSoAndImportsOne) {
    // Without a database the search field is disabled, so PressF3 waits here for the focus on the
    // import button.
    PressF3();
    EXPECT_TRUE(Dialog()->HinweisLabel->text().startsWith(
        "Es ist noch keine Wertungsliste eingelesen. Mit „Liste importieren…“"));
    EXPECT_FALSE(Dialog()->SuchEdit->isEnabled());
    EXPECT_FALSE(Dialog()->UebernehmenButton->isEnabled());
    EXPECT_TRUE(Dialog()->ImportButton->isDefault());
    EXPECT_FALSE(QFile::exists(RatingListPath()));  // looking made no database

    const QString file = WriteFile(QStringLiteral("liste.csv"), kPlayers);
    // The first function opens the file chooser, the second answers it. The checks that follow do
    // not wait, so the import must have ended when this call returns.
    AnswerModal<QFileDialog>([] { QTest::mouseClick(Dialog()->ImportButton, Qt::LeftButton); },
                             [&](QFileDialog* chooser) {
                                 chooser->selectFile(file);
                                 // accept is protected in QFileDialog but public in QDialog, hence
                                 // the cast. It is virtual, so the file dialog's own version still
                                 // runs.
                                 static_cast<QDialog*>(chooser)->accept();
                             });
    EXPECT_TRUE(errors.empty()) << errors.join("; ").toStdString();
    EXPECT_TRUE(Dialog()->SuchEdit->isEnabled());
    EXPECT_EQ(Dialog()->HinweisLabel->text(), "Die Liste ist eingelesen.");
    ASSERT_TRUE(QTest::qWaitFor([] { return Focused() == Dialog()->SuchEdit; }));
    Type("schm");
    EXPECT_EQ(Names(), QStringList({"Schmidt, Peter"}));
}

TEST_F(NoListTest, AFileThatIsNoListIsRefusedWithItsMessage) {
    PressF3();
    const QString file = WriteFile(QStringLiteral("brief.txt"), "Liebe Schachfreunde,\n");
    AnswerModal<QFileDialog>([] { QTest::mouseClick(Dialog()->ImportButton, Qt::LeftButton); },
                             [&](QFileDialog* chooser) {
                                 chooser->selectFile(file);
                                 static_cast<QDialog*>(chooser)->accept();
                             });
    // Fatal, because the next line reads the first message and there has to be one.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("brief.txt")) << errors[0].toStdString();
    EXPECT_FALSE(Dialog()->SuchEdit->isEnabled());
    EXPECT_TRUE(Dialog()->isVisible());
}

TEST_F(SearchTest, ACancelledImportLeavesTheOldList) {
    PressF3();
    // Enough rows that the import is still running when the progress window appears and its button
    // is pressed.
    const QString file = WriteFile(QStringLiteral("gross.csv"), ManyPlayers(20000));
    // Once the import runs, its progress window's "Abbrechen".
    QTimer cancel;
    bool cancelled = false;
    // An interval of 0 fires whenever the event loop is idle. While the file chooser is still the
    // active modal window the cast gives null and the tick does nothing; the first tick that finds
    // the visible progress window acts.
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (progress != nullptr && progress->isVisible()) {
            // Stopped before the click, so that events handled during the click cannot start this
            // function a second time.
            cancel.stop();
            QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
            // Read at once, while the progress window surely still exists. The test checks the
            // flag later to know that the import was really cancelled and had not simply finished.
            cancelled = progress->wasCanceled();
        }
    });
    AnswerModal<QFileDialog>([] { QTest::mouseClick(Dialog()->ImportButton, Qt::LeftButton); },
                             [&](QFileDialog* chooser) {
                                 chooser->selectFile(file);
                                 // Started just before the chooser is accepted, since the import
                                 // begins from there and leaves the test no other moment to act.
                                 cancel.start(0);
                                 static_cast<QDialog*>(chooser)->accept();
                             });
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(errors.empty()) << errors.join("; ").toStdString();
    EXPECT_EQ(Dialog()->HinweisLabel->text(), "Import abgebrochen: die bisherige Liste bleibt.");
    ASSERT_TRUE(QTest::qWaitFor([] { return Focused() == Dialog()->SuchEdit; }));
    // All rows of the cancelled list begin with this word, so an empty result shows that not even
    // a part of them was kept.
    Type("spieler");
    EXPECT_TRUE(Names().isEmpty());
    // Typing adds to the text in the field, so it is emptied before the next search.
    Dialog()->SuchEdit->clear();
    Type("mül");
    EXPECT_EQ(Names(), QStringList({"Müller, Anna", "Müller, Hans", "Muellner, Karl"}));
}

TEST_F(SearchTest, TheImportWindowSaysWhatItDoesAfterTheReading) {
    PressF3();
    const QString file = WriteFile(QStringLiteral("gross.csv"), ManyPlayers(5000));
    QTimer watch;
    QStringList labels;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        // Notes a label only when it differs from the last one, so the list holds the sequence of
        // texts and not one entry per tick.
        if (progress != nullptr && (labels.isEmpty() || labels.back() != progress->labelText())) {
            labels.push_back(progress->labelText());
        }
    });
    AnswerModal<QFileDialog>([] { QTest::mouseClick(Dialog()->ImportButton, Qt::LeftButton); },
                             [&](QFileDialog* chooser) {
                                 chooser->selectFile(file);
                                 watch.start(0);
                                 static_cast<QDialog*>(chooser)->accept();
                             });
    watch.stop();
    EXPECT_TRUE(errors.empty()) << errors.join("; ").toStdString();
    // The ticks are samples, and a text shown only briefly between two of them can be missed. So
    // the test asks for this label and for the first one, not for the complete sequence.
    EXPECT_TRUE(labels.contains(QStringLiteral("Index wird aufgebaut …")))
        << labels.join(" | ").toStdString();
    EXPECT_EQ(labels.front(), QStringLiteral("Die Liste wird eingelesen …"));
}

}  // namespace
