#pragma once
// Beside the table: the chosen player's games round by round and how his result came about.

#include <QTextBrowser>
#include <optional>

#include "ui/turnier/Session.h"

namespace turnier {

class PlayerDetailView : public QTextBrowser {
    Q_OBJECT

  public:
    explicit PlayerDetailView(const Session& session, QWidget* parent = nullptr);

    // Shows player i (an index into the tournament's players), none: a hint.
    void ShowPlayer(std::optional<std::size_t> player);
    // The shown player anew, after an evaluation.
    void Refresh();
    const std::optional<std::size_t>& player() const { return player_; }

  private:
    const Session& session_;
    std::optional<std::size_t> player_;
};

}  // namespace turnier
