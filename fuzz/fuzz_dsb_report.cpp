// Feeds arbitrary bytes to the reader of the federation's tournament report. Errors must be the
// program's own with valid UTF-8 texts; a report read and written again must read again, to
// the same players and games.
#include <cstdint>
#include <string_view>

#include "base/Errors.h"
#include "base/Text.h"
#include "tournament/Assemble.h"
#include "tournament/DsbReport.h"

namespace {

void Require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pavona::tournament;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TrfFile file;
    try {
        file = ReadDsbReport(bytes, "f.xml");
    } catch (const pavona::Error& e) {
        Require(pavona::base::IsValidUtf8(e.what()));
        return 0;
    }
    DsbReportOptions options;
    options.tournamentUuid = file.report->tournamentUuid;
    options.fileUuid = "7c9e6679-7425-40de-944b-e07fc1f90ae7";
    options.creationDate = "2026-06-29T18:00:00Z";
    options.system = "Pavona";
    std::string xml;
    try {
        xml = WriteDsbReport(file, AssembleTournament(file, nullptr), options).xml;
    } catch (const pavona::Error& e) {
        Require(pavona::base::IsValidUtf8(e.what()));
        return 0;
    }
    const TrfFile again = ReadDsbReport(xml, "f.xml");  // throws, and so crashes, when unreadable
    Require(again.players.size() == file.players.size());
    Require(WriteDsbReport(again, AssembleTournament(again, nullptr), options).xml == xml);
    return 0;
}
