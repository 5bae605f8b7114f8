// The save-name dialog, shown modally as the store shows it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "tests/ui/Fixture.h"
#include "tests/ui/SavnamDialog.h"
#include "ui/Globals.h"
#include "ui/Savnam.h"

namespace {

// Tests drive the one global dialog, SaveName, and read what it leaves behind in three places: the
// result of exec(), the text of the field, and the global SpeicherName.
class SaveNameTest : public WindowTest {
  protected:
    // Shows the dialog modally, answers it and returns its result.
    static int Run(const std::function<void()>& answer) {
        // exec() returns when the dialog closes, so an answer has to end by closing it. -1 remains
        // if exec() was never reached.
        int result = -1;
        EXPECT_TRUE(WithNameDialog([&] { result = SaveName->exec(); }, answer));
        return result;
    }
    static QLineEdit* Field() { return SaveName->SaveNameEdit; }
};

TEST_F(SaveNameTest, LooksAsDesigned) {
    EXPECT_EQ(SaveName->windowTitle(), "Speichern");
    EXPECT_EQ(SaveName->SaveNameLabel->text(), "Name :");
    EXPECT_EQ(SaveName->OkButton->text(), "OK");
    EXPECT_EQ(SaveName->CancelButton->text(), "Cancel");
    EXPECT_TRUE(Field()->text().isEmpty());
    // The dialog exists before it is first shown, so its texts can be read without running it.
    EXPECT_FALSE(SaveName->isVisible());
    EXPECT_TRUE(SaveName->OkButton->isEnabled());
}

TEST_F(SaveNameTest, ALoneFirstCharacterBecomesCapital) {
    struct Case {
        QString typed;
        QString expected;
    };
    // "turnier" arrives key by key: the lone "t" becomes "T" and the rest follows behind it. In
    // "1a" the "1" has no capital, and the "a" is no longer alone. The capital of "ß" would be two
    // letters, "SS".
    const Case cases[] = {
        {"turnier", "Turnier"},              // the caret stands behind the capital
        {"äpfel", "Äpfel"},     {"ß", "ß"},  // no single capital
        {"1a", "1a"},           {"Ab", "Ab"},
    };
    Run([&] {
        for (const Case& c : cases) {
            Field()->clear();
            TypeIntoFocus(c.typed);
            EXPECT_EQ(Field()->text(), c.expected) << c.typed.toStdString();
        }
        Field()->clear();
        // Deleting the "b" of "Ab" leaves a lone "A", with the caret still behind it.
        TypeIntoFocus("ab");
        PressInFocus(Qt::Key_Backspace);
        EXPECT_EQ(Field()->text(), "A");
        EXPECT_EQ(Field()->cursorPosition(), 1);
        // The character left in front of the caret is a capital already: the caret still
        // goes behind it.
        Field()->clear();
        // Left and Backspace remove the "X" and would leave the caret at 0 in front of "Y". It has
        // to be at 1, or the next key would give "zY".
        TypeIntoFocus("XY");
        PressInFocus(Qt::Key_Left);
        PressInFocus(Qt::Key_Backspace);
        EXPECT_EQ(Field()->cursorPosition(), 1);
        TypeIntoFocus("z");
        EXPECT_EQ(Field()->text(), "Yz");

        Field()->clear();
        // Pasting brings three characters at once, so there is no moment with a lone first one and
        // "abc" stays small.
        QApplication::clipboard()->setText("abc");
        PressInFocus(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Field()->text(), "abc");
        SaveName->OkButton->click();
    });
}

TEST_F(SaveNameTest, EnterClosesAsOkAndTheNameIsOfferedAgainSelected) {
    EXPECT_EQ(Run([] {
                  TypeIntoFocus("turnier");
                  PressInFocus(Qt::Key_Return);
              }),
              TSaveName::kOk);
    EXPECT_EQ(SpeicherName, "Turnier");
    EXPECT_EQ(Field()->text(), "Turnier");  // Enter inserts nothing

    EXPECT_EQ(Run([] {
                  EXPECT_EQ(Field()->selectedText(), "Turnier");
                  // The kept name is selected, so "x" replaces it and, standing alone, becomes
                  // "X". Without the selection the text would grow to "Turnierx".
                  TypeIntoFocus("x");
                  PressInFocus(Qt::Key_Enter);
              }),
              TSaveName::kOk);
    EXPECT_EQ(SpeicherName, "X");
}

TEST_F(SaveNameTest, CancelEmptiesTheFieldAndTheFrameKeepsIt) {
    EXPECT_EQ(Run([] {
                  TypeIntoFocus("Turnier");
                  QTest::mouseClick(SaveName->CancelButton, Qt::LeftButton);
              }),
              TSaveName::kCancel);
    EXPECT_TRUE(Field()->text().isEmpty());

    EXPECT_EQ(Run([] {
                  TypeIntoFocus("Blitz");
                  // Closing by the frame gives the same result as the Cancel button but leaves the
                  // text, so the field has to be checked as well as the result.
                  SaveName->close();
              }),
              TSaveName::kCancel);
    EXPECT_EQ(Field()->text(), "Blitz");
}

TEST_F(SaveNameTest, EscapeAndEnterOnAButtonDoNothing) {
    EXPECT_EQ(Run([] {
                  TypeIntoFocus("Blitz");
                  PressInFocus(Qt::Key_Escape);
                  EXPECT_TRUE(SaveName->isVisible());
                  // With the focus on a button, Return must neither press it nor close the dialog.
                  // The mouse click at the end is what closes it.
                  SaveName->OkButton->setFocus(Qt::TabFocusReason);
                  PressInFocus(Qt::Key_Return);
                  EXPECT_TRUE(SaveName->isVisible());
                  SaveName->CancelButton->setFocus(Qt::TabFocusReason);
                  PressInFocus(Qt::Key_Return);
                  PressInFocus(Qt::Key_Escape);
                  EXPECT_TRUE(SaveName->isVisible());
                  EXPECT_EQ(Field()->text(), "Blitz");
                  QTest::mouseClick(SaveName->OkButton, Qt::LeftButton);
              }),
              TSaveName::kOk);
    EXPECT_EQ(SpeicherName, "Blitz");
}

TEST_F(SaveNameTest, OkWithAnEmptyFieldIsOk) {
    // The old value proves that OK overwrites the name with the empty text.
    SpeicherName = "vorher";
    EXPECT_EQ(Run([] { QTest::mouseClick(SaveName->OkButton, Qt::LeftButton); }), TSaveName::kOk);
    EXPECT_TRUE(SpeicherName.isEmpty());
}

TEST_F(SaveNameTest, TheNameIsCutTo255Characters) {
    Run([] {
        // setText() puts in all 300 characters at once. The cut applies to SpeicherName, while the
        // field keeps its full text.
        Field()->setText(QString(300, QChar('n')));
        PressInFocus(Qt::Key_Return);
    });
    EXPECT_EQ(SpeicherName, QString(255, QChar('n')));
    EXPECT_EQ(Field()->text().size(), 300);
}

TEST_F(SaveNameTest, KeyboardFocusSelectsTheWholeNameAClickDoesNot) {
    Run([] {
        TypeIntoFocus("Turnier");
        PressInFocus(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), SaveName->OkButton);
        // Emptied here so that the value checked below can come only from the field getting the
        // focus again.
        SpeicherName.clear();
        PressInFocus(Qt::Key_Backtab);
        ASSERT_EQ(QApplication::focusWidget(), Field());
        EXPECT_EQ(Field()->selectedText(), "Turnier");
        EXPECT_EQ(SpeicherName, "Turnier");  // taken over when the field gets the focus

        PressInFocus(Qt::Key_Tab);
        QTest::mouseClick(Field(), Qt::LeftButton, {}, Field()->rect().center());
        ASSERT_EQ(QApplication::focusWidget(), Field());
        EXPECT_TRUE(Field()->selectedText().isEmpty());
        PressInFocus(Qt::Key_Return);
    });
}

}  // namespace
