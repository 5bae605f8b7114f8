#pragma once
// The tournament's data, a player's detail and the printed report as rich text: the detail
// view shows it, the PDF and the printer get the same.

#include <QString>
#include <cstddef>

#include "ui/turnier/Session.h"

namespace turnier {

class PlayerTableModel;

// What "Erstbewertung, Stufe 1" and "Stufe 2" mean, for the report's legend and the remark's
// tooltip.
QString StageExplanation();
// The tournament's name, last day, rule set and files, in one block.
QString TournamentFacts(const Session& session);
// One player: his values, the coefficient's parts, every round with its game's share.
QString PlayerHtml(const Session& session, std::size_t player);
// The whole report: the tournament's head (printed is the date and time it gives), the rank
// list with the evaluation, its legend, the crosstable of a round robin or else the progress
// table, and one page per player if asked.
QString ReportHtml(const Session& session, const PlayerTableModel& model, bool pagePerPlayer,
                   const QString& printed);

}  // namespace turnier
