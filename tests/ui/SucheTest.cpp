// The player search on the real windows: F3 and the context menu open it, typing searches, Enter
// takes a player into an opponent field or the old-rating field as if he had been typed, Escape
// returns, and without a list the import, also cancelled.

#include <QContextMenuEvent>
#include <QFileDialog>
#include <QMenu>
#include <QProgressDialog>
#include <QTableView>

#include "Fixture.h"
#include "engine/RuleSet.h"
#include "ui/Suche.h"
#include "ui/Unit4.h"

namespace {

// Invented players, in both lists' manner.
std::vector<ListPlayer> SmallList() {
    return {
        {"Müller, Hans", "SK Musterstadt", 1650, 23, 1702, 1980, "12/2026"},
        {"Müller, Anna", "SK Musterstadt", 1830, 4, std::nullopt, 2008, "12/2026"},
        {"Müllner, Karl", "AUT", std::nullopt, std::nullopt, 2010, 1975, "12/2026"},
        {"Mühlbauer, Eva", "TSV Beispielhausen", 1544, 12, std::nullopt, std::nullopt, "12/2026"},
        {"Schmidt, Peter", "SC Nirgendwo", 1420, 5, std::nullopt, 1961, "12/2026"},
    };
}

QString Folded(const QString& text) {
    return text.toCaseFolded().remove(QLatin1Char(' ')).remove(QLatin1Char(','));
}

// The lists in memory: a name matches when it starts with the typed text.
class MemoryLists : public RatingLists {
  public:
    explicit MemoryLists(std::shared_ptr<std::vector<ListPlayer>> players)
        : players_(std::move(players)) {}

    bool HasPlayers() override { return !players_->empty(); }
    std::vector<ListPlayer> Search(const QString& text, std::size_t limit) override {
        std::vector<ListPlayer> found;
        for (const ListPlayer& p : *players_) {
            if (Folded(p.name).startsWith(Folded(text)) && found.size() < limit) {
                found.push_back(p);
            }
        }
        return found;
    }
    // Reports progress in a thousand steps, then replaces the list by the small one.
    bool Import(const QString&, const std::function<bool(double)>& progress) override {
        for (int step = 0; step <= 1000; ++step) {
            if (!progress(step / 1000.0)) {
                return false;
            }
        }
        *players_ = SmallList();
        return true;
    }

  private:
    std::shared_ptr<std::vector<ListPlayer>> players_;
};

class SearchTest : public WindowTest {
  protected:
    SearchTest() {
        SetRatingListsOpener(
            [players = players] { return std::make_unique<MemoryLists>(players); });
    }
    ~SearchTest() override { SetRatingListsOpener(nullptr); }

    static TSpielerSuche* Dialog() { return SpielerSuche(); }

    // A file to choose in the import's file dialog.
    QString ListFile() const {
        const QString path = dir.filePath(QStringLiteral("liste.zip"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }

    // F3 in the focused field; the dialog comes up for it with the focus in its name field, or
    // without a list on its import button.
    static void PressF3() {
        QWidget* field = Focused();
        Key(Qt::Key_F3);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return Dialog()->isVisible() &&
                   Focused() == (Dialog()->SuchEdit->isEnabled()
                                     ? static_cast<QWidget*>(Dialog()->SuchEdit)
                                     : Dialog()->ImportButton);
        })) << FocusedName().toStdString();
        ASSERT_EQ(Dialog()->Field(), field);
    }

    // The listed names, best first.
    static QStringList Names() {
        QStringList names;
        for (const ListPlayer& p : Dialog()->Treffer()) {
            names << p.name;
        }
        return names;
    }

    // Moves down the list to the player and takes him with Enter.
    static void Pick(const QString& name) {
        const qsizetype row = Names().indexOf(name);
        ASSERT_GE(row, 0) << name.toStdString() << " not in " << Names().join(", ").toStdString();
        for (qsizetype i = 0; i < row; ++i) {
            Key(Qt::Key_Down);
        }
        ASSERT_EQ(Dialog()->TrefferView->currentIndex().row(), row);
        Key(Qt::Key_Return);
    }

    // Everything the main window shows.
    static QString Display() {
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
        windows.reset();
        QTemporaryDir other;
        QDir::setCurrent(other.path());
        Start();
        typing();
        const QString shown = Display();
        windows.reset();
        QDir::setCurrent(dir.path());
        return shown;
    }

    std::shared_ptr<std::vector<ListPlayer>> players =
        std::make_shared<std::vector<ListPlayer>>(SmallList());
};

// ---------------------------------------------------------------------------------------------
// Opening, searching, closing

TEST_F(SearchTest, F3OpensBesideTheFieldAndTypingSearches) {
    Type("1700");
    ASSERT_EQ(Focused(), Field(1));
    PressF3();
    EXPECT_EQ(Dialog()->windowTitle(), "Spieler suchen");
    EXPECT_TRUE(Dialog()->isModal());
    // Beside the field, not over it.
    const QRect field(Field(1)->mapToGlobal(QPoint(0, 0)), Field(1)->size());
    EXPECT_FALSE(Dialog()->frameGeometry().intersects(field));

    Type("mül");
    EXPECT_EQ(Names(), QStringList({"Müller, Hans", "Müller, Anna", "Müllner, Karl"}));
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
    EXPECT_EQ(
        row, QStringList({"Müller, Hans", "SK Musterstadt", "1650-23", "1702", "1980", "12/2026"}));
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
    const std::int32_t calcs = Calc.Calcs;
    PressF3();
    Type("mül");
    Key(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([] { return !Dialog()->isVisible(); }));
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
    Form2->OpenAtEnterPosition();
    for (QLineEdit* field : {Form1->DwzAltEdit, static_cast<QLineEdit*>(Field(5)),
                             static_cast<QLineEdit*>(Field(30))}) {
        SCOPED_TRACE(field->objectName().toStdString());
        ui::FocusTo(field);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Focused() == field; }));
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 3),
                                field->mapToGlobal(QPoint(3, 3)));
        QApplication::sendEvent(field, &event);
        QMenu* menu = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu != nullptr && menu->isVisible();
        }));
        // The field's own entries stay, the search comes last.
        const QList<QAction*> actions = menu->actions();
        ASSERT_GT(actions.size(), 2);
        QAction* search = actions.last();
        EXPECT_EQ(search->text(), "In der Wertungsliste suchen…");
        EXPECT_EQ(search->shortcut(), QKeySequence(Qt::Key_F3));
        menu->hide();
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
        search->trigger();
        ASSERT_TRUE(QTest::qWaitFor([] { return Dialog()->isVisible(); }));
        EXPECT_EQ(Dialog()->Field(), field);
        Key(Qt::Key_Escape);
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
    EXPECT_EQ(Field(1)->text(), "1650");
    EXPECT_EQ(Calc.Gegner[1], 1650);
    // The field is finished as by its fourth digit: the focus moves on.
    ASSERT_TRUE(QTest::qWaitFor([] { return Focused() == Field(2); }))
        << FocusedName().toStdString();
    const QString taken = Display();
    EXPECT_TRUE(errors.empty()) << errors.join("; ").toStdString();

    EXPECT_EQ(taken, TypedByHand([] { Type("17001650"); }));
}

TEST_F(SearchTest, TakenIntoTheOldRatingFieldWithIndexAndYearOfBirth) {
    PressF3();
    Type("Müller, A");
    Pick("Müller, Anna");
    ASSERT_TRUE(QTest::qWaitFor([] { return !Dialog()->isVisible(); }));
    EXPECT_EQ(Form1->DwzAltEdit->text(), "1830");
    EXPECT_EQ(EKoDialog->GebJahrEdit->text(), "2008");
    EXPECT_EQ(EKoDialog->TIndexEdit->text(), "4");
    EXPECT_EQ(Calc.GebJahr, 2008);
    EXPECT_EQ(Calc.TIndex, 4);
    EXPECT_FALSE(EKoDialog->isVisible());
    EXPECT_EQ(Focused(), Field(1));
    Type("1500");
    const QString taken = Display();
    const std::int16_t e = Calc.EKoeff;
    const std::int16_t j = Calc.JKoeff;
    EXPECT_TRUE(errors.empty()) << errors.join("; ").toStdString();

    // By hand: the old rating, then year and index in the dialog "K", OK.
    std::int16_t eByHand = 0;
    std::int16_t jByHand = 0;
    EXPECT_EQ(taken, TypedByHand([&] {
                  Type("1830");
                  QTest::mouseClick(Form1->Button1, Qt::LeftButton);
                  ASSERT_TRUE(QTest::qWaitFor([] { return Focused() == EKoDialog->GebTagEdit; }));
                  ui::FocusTo(EKoDialog->GebJahrEdit);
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
    const Case cases[] = {
        {pavona::RuleSetId::Klassisch, "Müller, Hans", "1650", ""},
        {pavona::RuleSetId::Wo2026, "Müller, Hans", "1650", ""},
        {pavona::RuleSetId::FideElo, "Müller, Hans", "1702", ""},
        {pavona::RuleSetId::Klassisch, "Müllner, Karl", "",
         "„Müllner, Karl“ hat keine DWZ in der Wertungsliste."},
        {pavona::RuleSetId::FideElo, "Müllner, Karl", "2010", ""},
        {pavona::RuleSetId::FideElo, "Müller, Anna", "",
         "„Müller, Anna“ hat keine Elo in der Wertungsliste."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.player) + " / " + std::string(pavona::Info(c.ruleSet).name));
        windows.reset();
        Start();
        errors.clear();
        Form1->SetRuleSet(c.ruleSet);
        Type("1700");
        ASSERT_EQ(Focused(), Field(1));
        PressF3();
        Type("mül");
        Pick(QString::fromUtf8(c.player));
        EXPECT_EQ(Field(1)->text(), QString::fromUtf8(c.filled));
        if (*c.message != '\0') {
            EXPECT_EQ(errors, QStringList({QString::fromUtf8(c.message)}));
            EXPECT_TRUE(Dialog()->isVisible());  // another can be chosen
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

TEST_F(SearchTest, WithoutAListTheDialogSaysSoAndImportsOne) {
    players->clear();
    PressF3();
    EXPECT_TRUE(Dialog()->HinweisLabel->text().startsWith(
        "Es ist noch keine Wertungsliste eingelesen. Mit „Liste importieren…“"));
    EXPECT_FALSE(Dialog()->SuchEdit->isEnabled());
    EXPECT_FALSE(Dialog()->UebernehmenButton->isEnabled());
    EXPECT_TRUE(Dialog()->ImportButton->isDefault());

    const QString file = ListFile();
    AnswerModal<QFileDialog>([] { QTest::mouseClick(Dialog()->ImportButton, Qt::LeftButton); },
                             [&](QFileDialog* chooser) {
                                 chooser->selectFile(file);
                                 static_cast<QDialog*>(chooser)->accept();
                             });
    EXPECT_EQ(players->size(), SmallList().size());
    EXPECT_TRUE(Dialog()->SuchEdit->isEnabled());
    EXPECT_EQ(Dialog()->HinweisLabel->text(), "Die Liste ist eingelesen.");
    ASSERT_TRUE(QTest::qWaitFor([] { return Focused() == Dialog()->SuchEdit; }));
    Type("schm");
    EXPECT_EQ(Names(), QStringList({"Schmidt, Peter"}));
    EXPECT_TRUE(errors.empty()) << errors.join("; ").toStdString();
}

TEST_F(SearchTest, ACancelledImportLeavesTheOldList) {
    players->resize(1);
    PressF3();
    const QString file = ListFile();
    // Once the import runs, its progress window's "Abbrechen".
    QTimer cancel;
    bool cancelled = false;
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (progress != nullptr && progress->isVisible()) {
            cancel.stop();
            QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
            cancelled = progress->wasCanceled();
        }
    });
    AnswerModal<QFileDialog>([] { QTest::mouseClick(Dialog()->ImportButton, Qt::LeftButton); },
                             [&](QFileDialog* chooser) {
                                 chooser->selectFile(file);
                                 cancel.start(0);
                                 static_cast<QDialog*>(chooser)->accept();
                             });
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(players->size(), 1);
    EXPECT_EQ(Dialog()->HinweisLabel->text(), "Import abgebrochen: die bisherige Liste bleibt.");
    EXPECT_TRUE(Dialog()->SuchEdit->isEnabled());
    Type("mül");
    EXPECT_EQ(Names(), QStringList({"Müller, Hans"}));
}

}  // namespace
