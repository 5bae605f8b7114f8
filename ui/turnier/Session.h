#pragma once
// The opened tournament of the tournament window: its files, the values edited in the window
// and the evaluation, kept up to date after every change. It evaluates through the pipeline
// pavona-auswertung uses (tournament/Evaluation.h). Plain C++; the window shows it.

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/Tournament.h"
#include "lists/Database.h"
#include "tournament/Assemble.h"
#include "tournament/DsbReport.h"
#include "tournament/Evaluation.h"
#include "tournament/Forecasts.h"
#include "tournament/ListFill.h"
#include "tournament/TrfReader.h"

namespace turnier {

using pavona::RuleSetId;

// The values the window lets the user fill in.
enum class Field { Dwz, Index, BirthYear, FideK };
inline constexpr std::size_t kFields = 4;

// Where a player's value comes from.
enum class CellSource { TrfFile, PlayersFile, Edited, RatingList, None };

using pavona::tournament::PlayerForecast;

class Session {
  public:
    // Reads and evaluates a TRF file; the players file of the last tournament is dropped. On an
    // error (its message as the readers word it) the session stays as it was.
    void OpenTrf(const std::string& path);
    // Reads a players file for the open tournament; its values replace the edits. On an error
    // the session stays as it was.
    void OpenPlayers(const std::string& path);

    bool Open() const { return open_; }
    // Values set in the window since the files were read or the players file was saved.
    bool Unsaved() const { return unsaved_; }
    void MarkSaved() { unsaved_ = false; }
    const std::string& trfPath() const { return trfPath_; }
    const std::string& playersPath() const { return playersPath_; }
    const pavona::tournament::TrfFile& trf() const { return trf_; }
    const pavona::Tournament& tournament() const { return current_.tournament; }
    const pavona::tournament::AssembledTournament& assembled() const { return current_; }
    const pavona::TournamentResult& result() const { return result_; }
    // The rating list values were taken from ("DWZ-Liste vom …"); empty: none.
    const std::string& list() const { return list_; }
    // The readers' and the assembly's notices, and what the rules need and the files lack.
    std::vector<std::string> Notices() const;

    // The set the last day chose, as pavona-auswertung chooses it; none when the file names no
    // last day (rulesMessage then says so).
    const std::optional<RuleSetId>& rulesByDate() const { return rulesByDate_; }
    const std::string& rulesMessage() const { return rulesMessage_; }
    // The player's club where the DWZ list matched him in the last FillFromLists; empty else.
    std::string ClubOf(std::size_t player) const {
        return player < clubs_.size() ? clubs_[player] : std::string();
    }
    RuleSetId rules() const { return rules_; }
    bool lift() const { return lift_; }
    void SetRules(RuleSetId rules);
    void SetLift(bool lift);

    // A value of a player set by hand; none clears it. Throws pavona::Error with a German
    // message for a value out of range; the session then stays as it was.
    void Edit(std::size_t player, Field field, std::optional<int> value);
    std::optional<int> Value(std::size_t player, Field field) const;
    CellSource SourceOf(std::size_t player, Field field) const;
    // A value the rules ask for and the files do not give.
    bool Missing(std::size_t player, Field field) const;

    // "Aus Wertungsliste ergänzen": what neither file gives, from the lists, as pavona-auswertung
    // takes it (tournament::FillFromLists; an empty path is the default database). On an error
    // the session stays as it was.
    pavona::tournament::ListFill FillFromLists(const std::filesystem::path& database);
    // The lists' snapshot of that day for FillFromLists, as pavona-auswertung --liste-vom;
    // none: the one that fits the tournament.
    void SetListDate(const std::optional<pavona::Date>& day) { listDate_ = day; }
    const std::optional<pavona::Date>& listDate() const { return listDate_; }
    // The entries of the lists that fit the player's FIDE ID or name, for him to choose from.
    std::vector<pavona::lists::Player> ListEntries(const pavona::lists::Database& lists,
                                                   std::size_t player) const;
    // Takes an entry's values: DWZ, index and year of birth of a DWZ entry; K and year of birth
    // of a FIDE entry. Values the entry lacks stay.
    void TakeListEntry(std::size_t player, const pavona::lists::Player& entry);

    // The rating the forecast's second question aims at; none: only holding the rating.
    void SetTarget(std::optional<int> target);
    const std::optional<int>& target() const { return target_; }
    int rounds() const { return forecasts_.rounds; }
    bool Running() const { return forecasts_.running; }
    // As many rounds as a player has opponents: every player meets every other once.
    bool RoundRobin() const { return forecasts_.roundRobin; }
    const PlayerForecast& forecast(std::size_t player) const {
        return forecasts_.players.at(player);
    }

    // The outputs of pavona-auswertung for the evaluation as it stands.
    std::string Csv() const;
    std::string Json() const;
    // The tournament's players file with every edit.
    std::string PlayersCsv() const;
    // The federation's tournament report of the evaluation as it stands (edits included), as
    // pavona-auswertung --format dsb-xml writes it, the persons' IDs and clubs from the snapshot
    // the fill takes in database (empty: the default one, where there is one). Throws
    // pavona::Error where none can be written.
    pavona::tournament::DsbReport Report(const pavona::tournament::DsbReportOptions& options,
                                         const std::filesystem::path& database = {}) const;

  private:
    // The pipeline's options for the session's rules and lift (no lists: the window fills
    // from them on demand).
    pavona::tournament::EvaluationOptions Options() const;
    // Takes a fresh evaluation of the files, without edits.
    void Take(pavona::tournament::Evaluation evaluation);
    void Evaluate();
    void Forecasts();
    // Sets values without evaluating.
    void Assign(std::size_t player, const std::vector<std::pair<Field, std::optional<int>>>& values,
                CellSource source);
    // Sets values at once and evaluates; on an error every one goes back.
    void SetValues(std::size_t player,
                   const std::vector<std::pair<Field, std::optional<int>>>& values,
                   CellSource source);

    bool open_ = false;
    bool unsaved_ = false;
    std::string trfPath_;
    std::string playersPath_;
    pavona::tournament::TrfFile trf_;
    pavona::tournament::AssembledTournament withFile_;  // the files as read
    pavona::tournament::AssembledTournament current_;   // with the edits
    // Edited or RatingList where the window set a value; None where the files' value holds.
    std::vector<std::array<CellSource, kFields>> set_;
    std::string list_;                // the rating list values came from, for the outputs
    std::vector<std::string> clubs_;  // per player, from the lists (tournament::ListFill::clubs)
    std::optional<pavona::Date> listDate_;
    std::optional<RuleSetId> rulesByDate_;
    std::string rulesMessage_;
    RuleSetId rules_ = RuleSetId::Wo2026;
    bool lift_ = false;
    std::optional<int> target_;
    pavona::TournamentResult result_;
    pavona::tournament::TournamentForecast forecasts_;
};

}  // namespace turnier
