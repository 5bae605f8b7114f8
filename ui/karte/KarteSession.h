#pragma once
// What the card window holds: the player, his start, his tournaments with where each came from,
// and the chain evaluated from them. The card file (JSON) keeps exactly this.

#include <QByteArray>
#include <QString>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "card/Chain.h"
#include "card/Sources.h"
#include "card/WhatIf.h"

namespace karte {

// Where an event came from: typed (also a store entry, kept as its games) or a tournament file
// with its players file, read again when the card opens.
struct EventSource {
    bool file = false;
    std::string path;
    std::string players;
};

inline constexpr int kCardVersion = 1;

class KarteSession {
  public:
    KarteSession();

    pavona::card::Card card;
    pavona::card::PlayerKey key;
    std::vector<EventSource> sources;  // beside card.events
    // The planned tournament of the what-if, as typed: "5x1900", its last day, the target (0:
    // none).
    std::string planned;
    std::string plannedDay;
    int target = 0;
    // The lists' database; empty path: the default one where it exists; none: no lists.
    std::optional<std::filesystem::path> database = std::filesystem::path();

    const pavona::card::ChainResult& chain() const { return chain_; }
    const std::vector<std::string>& notices() const { return notices_; }
    // The chain's error where it could not be evaluated; empty otherwise.
    const std::string& error() const { return error_; }

    // Evaluates the chain again; an error of the chain stays in error().
    void Evaluate();

    // The player from the lists: his key and start, his list value as an official point.
    // Throws pavona::Error.
    void TakeFromList(const std::string& id);
    // Adds a tournament file (and its players file) with the player in it; throws
    // pavona::Error, the card is as it was then.
    void AddFile(const std::string& path, const std::string& players);
    void AddEvent(pavona::card::Event event);
    void Remove(int event);

    // The card as JSON, and back. Load throws pavona::Error naming the file: not a card, a
    // newer version's card, a tournament file that cannot be read any more.
    QByteArray Save() const;
    void Load(const QByteArray& bytes, const QString& fileName);

    // The rating lists' database, read-only; none where there is none.
    std::optional<std::filesystem::path> DatabasePath() const;

  private:
    pavona::card::ChainResult chain_;
    std::vector<std::string> notices_;
    std::vector<std::string> fileNotices_;
    std::string error_;
};

}  // namespace karte
