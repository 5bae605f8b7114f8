// The card's inputs as the user types them (games "1850:1 1920:0,5", days), chained and asked
// for a target: every error must be an Error with its message, never a crash or a hang.
// The first line is the start ("1850-45 1961"), every further line a tournament "DAY GAMES".
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Errors.h"
#include "base/Numbers.h"
#include "card/Chain.h"
#include "card/Sources.h"
#include "card/WhatIf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    pavona::card::Card card;
    std::size_t pos = 0;
    bool first = true;
    try {
        while (pos < text.size() && card.events.size() < 40) {
            std::size_t end = text.find('\n', pos);
            if (end == std::string_view::npos) {
                end = text.size();
            }
            const std::string_view line = text.substr(pos, end - pos);
            pos = end + 1;
            const std::size_t blank = line.find(' ');
            const std::string_view head = line.substr(0, blank);
            const std::string_view rest =
                blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
            if (first) {
                first = false;
                const std::size_t dash = head.find('-');
                card.start.dwz = pavona::base::ParseWhole(head.substr(0, dash));
                if (dash != std::string_view::npos) {
                    card.start.index = pavona::base::ParseWhole(head.substr(dash + 1));
                }
                card.start.birthYear = pavona::base::ParseWhole(rest);
                card.start.listDate = pavona::Date{2026, 1, 1};
                continue;
            }
            pavona::card::Event e;
            e.name = std::string(head);
            e.lastDay = pavona::card::ParseDay(head);
            e.games = pavona::card::ParseGames(rest);
            card.events.push_back(std::move(e));
        }
        const pavona::card::ChainResult chain = pavona::card::EvaluateChain(card);
        if (!chain.rows.empty()) {
            const pavona::Date last = chain.rows.back().lastDay;
            pavona::card::AnswerTarget(
                card, pavona::card::PlannedAtAverage("X", {last.year + 1, 1, 1}, 5, 1800), 2000);
            pavona::card::LateInsertion(card, 0);
        }
    } catch (const pavona::Error&) {
        // A German message for the user: fine.
    }
    return 0;
}
