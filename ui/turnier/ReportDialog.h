#pragma once
// "Als Turniermeldung (XML) ausgeben …": the tournament's UUID for the federation's report, kept
// or replaced, the sender, and what the report lacks, before the file is chosen.

#include <QDialog>
#include <string>
#include <vector>

#include "tournament/TournamentUuids.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace turnier {

class ReportDialog : public QDialog {
    Q_OBJECT

  public:
    // choice: the UUID the tournament has (tournament::ChooseTournamentUuid); notices: what the
    // report lacks (tournament::DsbReport::notices).
    ReportDialog(const pavona::tournament::UuidChoice& choice, const std::string& sender,
                 const std::vector<std::string>& notices, QWidget* parent = nullptr);

    std::string uuid() const;
    std::string sender() const;
    // Whether the user replaced the UUID the tournament had.
    bool replaced() const { return replaced_; }
    QPushButton* replaceButton() const { return replace_; }

  private:
    QLineEdit* uuid_ = nullptr;
    QLabel* origin_ = nullptr;
    QLineEdit* sender_ = nullptr;
    QPushButton* replace_ = nullptr;
    bool replaced_ = false;
};

}  // namespace turnier
