#pragma once
// The rating lists as the tournament pipeline reads them (tournament/ListJunction.h): the
// database, the snapshot choice and the player match behind the junction's interface.

#include <filesystem>
#include <memory>

#include "tournament/ListJunction.h"

namespace pavona::lists {

// The kind's lists in the database at path, read-only (tournament::ListOpener). An empty path is
// DefaultDatabasePath(); where nothing stands there, nullptr. Throws Error for a database that
// cannot be read.
std::unique_ptr<tournament::RatingLists> OpenTournamentLists(const std::filesystem::path& path,
                                                             tournament::ListKind kind);

}  // namespace pavona::lists
