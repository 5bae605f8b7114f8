/*
 * Shows the tournament's UUID, where it comes from, the sender and a list of what the report
 * lacks, then lets the user confirm or cancel. The dialog writes no file and keeps no UUID itself:
 * after it is accepted, the caller reads uuid(), sender() and replaced(). The two line edits hold
 * the state, so the getters return what is on display at that moment.
 */
#include "ui/turnier/ReportDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "tournament/DsbReport.h"
#include "ui/toolkit/Text.h"

namespace turnier {

ReportDialog::ReportDialog(const pavona::tournament::UuidChoice& choice, const std::string& sender,
                           const std::vector<std::string>& notices, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("ReportDialog"));
    setWindowTitle(QStringLiteral("Als Turniermeldung (XML) ausgeben"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(
        QStringLiteral("Die Turnier-UUID bleibt für das ganze Turnier gleich, damit eine "
                       "korrigierte Meldung als dieselbe erkannt und nicht zweimal ausgewertet "
                       "wird. Ersetzen Sie sie nur für ein anderes Turnier."),
        this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* form = new QFormLayout;
    auto* row = new QHBoxLayout;
    uuid_ = new QLineEdit(ui::FromStd(choice.uuid), this);
    uuid_->setObjectName(QStringLiteral("Uuid"));
    // The user can select and copy the UUID but changes it through the button alone, which keeps
    // replaced_ in step with the field.
    uuid_->setReadOnly(true);
    uuid_->setAccessibleName(QStringLiteral("Turnier-UUID"));
    // Room for 38 digits: a UUID's usual 36 characters and two to spare.
    uuid_->setMinimumWidth(uuid_->fontMetrics().horizontalAdvance(QString(38, QLatin1Char('0'))));
    replace_ = new QPushButton(QStringLiteral("&Neue UUID"), this);
    replace_->setObjectName(QStringLiteral("ReplaceUuid"));
    row->addWidget(uuid_, 1);
    row->addWidget(replace_);
    form->addRow(QStringLiteral("Turnier-UUID:"), row);
    QString reason = ui::FromStd(pavona::tournament::UuidReason(choice));
    reason[0] = reason[0].toUpper();
    origin_ = new QLabel(reason, this);
    origin_->setObjectName(QStringLiteral("UuidOrigin"));
    origin_->setWordWrap(true);
    form->addRow(QString(), origin_);
    sender_ = new QLineEdit(ui::FromStd(sender), this);
    sender_->setObjectName(QStringLiteral("Sender"));
    sender_->setPlaceholderText(QStringLiteral("Person oder Stelle, die die Meldung sendet"));
    form->addRow(QStringLiteral("&Absender:"), sender_);
    layout->addLayout(form);

    // With nothing lacking, the block is left out altogether.
    if (!notices.empty()) {
        QStringList items;
        for (const std::string& n : notices) {
            // The label below is rich text, so a "<" or "&" in a notice has to be escaped to show
            // as typed.
            items << ui::FromStd(n).toHtmlEscaped();
        }
        auto* missing = new QLabel(
            QStringLiteral("<b>Es fehlt, was der Verband verlangt:</b><ul><li>%1</li></ul>")
                .arg(items.join(QStringLiteral("</li><li>"))),
            this);
        missing->setObjectName(QStringLiteral("Missing"));
        missing->setWordWrap(true);
        missing->setTextFormat(Qt::RichText);
        layout->addWidget(missing);
    }

    // The old UUID is captured as a copy, because choice is a reference that need not live until
    // the click. A second click draws another UUID, but the text still names the one the
    // tournament had, not the one in between.
    connect(replace_, &QPushButton::clicked, this, [this, old = choice.uuid] {
        uuid_->setText(ui::FromStd(pavona::tournament::NewUuid()));
        origin_->setText(QStringLiteral("Neue UUID statt %1: die Meldung gilt als ein anderes "
                                        "Turnier")
                             .arg(ui::FromStd(old)));
        replaced_ = true;
    });
    auto* buttons = new QDialogButtonBox(this);
    // Accepting just closes the dialog with a result; the file is chosen afterwards.
    buttons->addButton(QStringLiteral("&Speichern unter …"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("&Abbrechen"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(560);
}

std::string ReportDialog::uuid() const {
    return ui::ToStd(uuid_->text());
}

std::string ReportDialog::sender() const {
    // Blanks around the name are dropped, so a field of spaces counts as empty.
    return ui::ToStd(sender_->text().trimmed());
}

}  // namespace turnier
