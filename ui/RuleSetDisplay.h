#pragma once
// The main window under a rule set other than Klassisch: the set's words in labels, hints and
// caption, its results as the set defines them, its coefficient's parts. Under Klassisch the
// window is the classic calculator's and only the words are put back.

#include <QColor>
#include <QString>

#include "engine/RuleSet.h"

class QLineEdit;
class TForm1;

// The main window's caption under Klassisch.
inline constexpr const char* kClassicCaption = "Pavona                V 1.71";

void SetTextColour(QLineEdit* field, const QColor& colour);
// "Neue DWZ-Zahl", "Neue Elo-Zahl".
QString NewRatingHint(const pavona::RuleSetInfo& rules);
// Without games the results are empty and the games 0, under every rule set.
void ShowNoGames(TForm1* f);
// The labels, accessible names, caption, edit menus and margins of the window's rule set.
void SpeakRuleSet(TForm1* f);
// The display under the other sets: a result the set does not define stays empty.
void ShowRuleSetResults();
