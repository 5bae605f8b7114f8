#include "ui/RuleSetDisplay.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "ui/Dwzext.h"
#include "ui/Dwzform.h"
#include "ui/Globals.h"
#include "ui/NumberFormats.h"
#include "ui/Toolkit.h"

using namespace formats;

void SetTextColour(QLineEdit* field, const QColor& colour) {
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, colour);
    field->setPalette(palette);
}

QString NewRatingHint(const pavona::RuleSetInfo& rules) {
    return QStringLiteral("Neue %1-Zahl").arg(ui::FromStd(rules.ratingName));
}

// Without games the results are empty and the games 0, under every rule set.
void ShowNoGames(TForm1* f) {
    for (QLineEdit* field : {f->PunkteEdit, f->neueDWZEdit, f->NiveauEdit, f->EwertEdit,
                             f->LeistungEdit, f->DifferenzEdit}) {
        field->setText(QString());
    }
    f->RundenEdit->setText(QStringLiteral("0"));
}

void SpeakRuleSet(TForm1* f) {
    const pavona::RuleSetInfo& rules = f->Rules();
    const bool classic = rules.classic;
    const QString rating = ui::FromStd(rules.ratingName);
    f->alteDwzLabel->setText(QStringLiteral("alte ") + rating);
    f->EKoeffLabel->setText(ui::FromStd(rules.coefficientLabel));
    f->neueDwzLabel->setText(QStringLiteral("neue ") + rating);
    // A screen reader hears what the labels show.
    for (QLabel* label : {f->alteDwzLabel, f->EKoeffLabel, f->neueDwzLabel}) {
        ui::FitToText(label);
        label->setAccessibleName(label->text());
    }
    f->DwzAltEdit->setAccessibleName(f->alteDwzLabel->text());
    f->EKoeffEdit->setAccessibleName(f->EKoeffLabel->text());
    f->SpinButton1->setAccessibleName(f->EKoeffLabel->text());
    f->SpinButton1->upButton()->setAccessibleName(f->EKoeffLabel->text() +
                                                  QStringLiteral(" höher"));
    f->SpinButton1->downButton()->setAccessibleName(f->EKoeffLabel->text() +
                                                    QStringLiteral(" niedriger"));
    f->neueDWZEdit->setAccessibleName(f->neueDwzLabel->text());
    // The set in force at a glance, without moving a control; its short name, so that the
    // caption is no wider than the classic one the window was made for.
    ui::SetCaption(f, classic ? QString::fromLatin1(kClassicCaption)
                              : QStringLiteral("Pavona · ") + ui::FromStd(rules.shortName));
    // Under Klassisch the field keeps its edit menu; the label has none.
    f->EKoeffEdit->setContextMenuPolicy(classic ? Qt::DefaultContextMenu : Qt::CustomContextMenu);
    f->EKoeffLabel->setContextMenuPolicy(classic ? Qt::DefaultContextMenu : Qt::CustomContextMenu);
    // K with its decimal needs the two pixels Qt keeps inside the frame.
    const int margin = rules.coefficientDecimals > 0 ? -2 : 0;
    f->EKoeffEdit->setTextMargins(margin, 0, margin, 0);
}

// The display under the other sets: a result the set does not define stays empty.
void ShowRuleSetResults() {
    TForm1* f = Form1;
    const pavona::PlayerResult& r = f->LastResult();
    const bool oldRatingGiven = OldRatingGiven();
    const pavona::RuleSetInfo& rules = f->Rules();
    const bool evaluated = oldRatingGiven && r.coefficient.has_value();

    SetTextColour(f->EKoeffEdit, evaluated && rules.corrected(*r.coefficient) ? QColor(255, 0, 0)
                                                                              : QColor(0, 0, 0));
    f->EKoeffEdit->setText(evaluated ? CoefficientText(rules, r.coefficient->value)
                                     : QStringLiteral("**"));
    ui::SetHint(f->neueDWZEdit, NewRatingHint(rules));

    if (r.games == 0) {
        ShowNoGames(f);
    } else {
        f->PunkteEdit->setText(General(r.points));
        f->NiveauEdit->setText(WholeNumberOrEmpty(r.average));
        f->RundenEdit->setText(QString::number(r.games));
        f->LeistungEdit->setText(r.performance ? QString::number(*r.performance) : QString());
        if (!r.newRating) {
            f->neueDWZEdit->setText(QString());
        } else if (r.published) {
            f->neueDWZEdit->setText(QString::number(*r.newRating));
        } else {
            // FIDE publishes no first rating below 1400.
            f->neueDWZEdit->setText(InParentheses(QString::number(*r.newRating)));
            ui::SetHint(f->neueDWZEdit, QStringLiteral("Erste %1 unter %2:\r"
                                                       "wird nicht veröffentlicht")
                                            .arg(ui::FromStd(rules.ratingName))
                                            .arg(rules.firstRatingPublishedFrom));
        }
        f->DifferenzEdit->setText(oldRatingGiven && r.change ? SignedNumber(*r.change) : QString());
        if (!r.expected) {
            f->EwertEdit->setText(QString());
        } else if (oldRatingGiven) {
            f->EwertEdit->setText(ThreeDecimals(*r.expected));
        } else {
            f->EwertEdit->setText(InParentheses(ThreeDecimals(*r.expected)));
        }
    }

    if (r.games > 8) {
        Form2->OpenBottomAligned();
    }
}

// The set's name and the parts its coefficient came from, as disabled entries.
void TForm1::ShowCoefficientParts(QWidget* control, QPoint pos) {
    const pavona::RuleSetInfo& rules = Rules();
    QStringList lines;
    lines << ui::FromStd(rules.name);
    const bool evaluated = OldRatingGiven() && result_.coefficient.has_value();
    if (!evaluated) {
        lines << QStringLiteral("(noch keine Auswertung mit alter Wertungszahl)");
    } else {
        const pavona::Coefficient& c = *result_.coefficient;
        for (const pavona::CoefficientPart& part : rules.coefficientParts(c)) {
            if (part.value) {
                lines << QStringLiteral("%1 = %2").arg(ui::FromStd(part.label),
                                                       Decimal(*part.value, 3));
            }
        }
        lines << QStringLiteral("%1 = %2%3")
                     .arg(ui::FromStd(rules.coefficientSymbol), CoefficientText(rules, c.value),
                          c.byHand ? QStringLiteral(" (von Hand)") : QString());
    }
    if (CoefficientMenu == nullptr) {  // made when first asked for, not at start
        CoefficientMenu = new QMenu(this);
        CoefficientMenu->setObjectName(QStringLiteral("CoefficientMenu"));
        // Its entries only inform, but are to be read: black, not greyed.
        QPalette palette = CoefficientMenu->palette();
        for (const QPalette::ColorRole role :
             {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
            palette.setColor(QPalette::Disabled, role, Qt::black);
        }
        palette.setColor(QPalette::Disabled, QPalette::Light, Qt::transparent);
        CoefficientMenu->setPalette(palette);
    }
    CoefficientMenu->clear();
    for (const QString& line : lines) {
        CoefficientMenu->addAction(line)->setEnabled(false);
    }
    QFont title = CoefficientMenu->font();
    title.setBold(true);
    CoefficientMenu->actions().constFirst()->setFont(title);
    CoefficientMenu->popup(control->mapToGlobal(pos));
}

// Steps go to the next whole number: 24,5 up gives 25, down 24. They stay within 1 and the
// largest coefficient the set gives.
void TForm1::StepCoefficient(int direction) {
    // Without an old rating there is no coefficient; a step starts from nothing, as at 0.
    const double shown = result_.coefficient ? result_.coefficient->value : 0;
    const double next = std::clamp(direction > 0 ? std::floor(shown) + 1 : std::ceil(shown) - 1,
                                   1.0, static_cast<double>(Rules().largestCoefficient));
    if (next == shown) {
        return;
    }
    coefficientByHand_ = next;
    Recalculate();
}
