/*
 * Shows one player's games as HTML, or a hint while no valid player is chosen; player_ keeps the
 * choice, so Refresh can render it again after an evaluation.
 */
#include "ui/turnier/PlayerDetailView.h"

#include "ui/turnier/Html.h"

namespace turnier {

PlayerDetailView::PlayerDetailView(const Session& session, QWidget* parent)
    : QTextBrowser(parent), session_(session) {
    setObjectName(QStringLiteral("PlayerDetail"));
    setOpenLinks(false);
    ShowPlayer(std::nullopt);
}

void PlayerDetailView::ShowPlayer(std::optional<std::size_t> player) {
    // The index is checked against the current tournament on each call, so a choice beyond its
    // last player falls back to the hint.
    player_ = session_.Open() && player && *player < session_.tournament().players.size()
                  ? player
                  : std::nullopt;
    if (!player_) {
        setHtml(
            QStringLiteral("<p style=\"color: gray\">Einen Spieler in der Tabelle wählen, um "
                           "seine Partien zu sehen.</p>"));
        return;
    }
    setHtml(PlayerHtml(session_, *player_));
}

void PlayerDetailView::Refresh() {
    ShowPlayer(player_);
}

}  // namespace turnier
