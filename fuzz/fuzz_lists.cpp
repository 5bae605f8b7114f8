// Feeds arbitrary bytes to one of the rating lists' readers (chosen at build time: FUZZ_LIST is
// dwz, dwz_today, dos, readme, clubs, fide_text, fide_xml or zip): errors must be the program's
// own with valid UTF-8 messages, and every entry read must carry valid UTF-8 and an ID.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/Fd.h"
#include "engine/Errors.h"
#include "lists/Input.h"
#include "lists/Readers.h"

namespace {

using namespace pavona::lists;

void Require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

class CheckingSink : public Sink {
  public:
    void Add(const Record& record, int line) override {
        const Player& p = record.player;
        Require(line >= 1);
        Require(IsUtf8(p.name) && IsUtf8(p.club) && IsUtf8(p.federation) && IsUtf8(p.title));
        Require(IsUtf8(record.surname) && IsUtf8(record.given));
        Require(IsUtf8(p.personId) && IsUtf8(p.womenTitle) && IsUtf8(p.lastEvaluation));
        Require(!p.lastEvaluationWeek ||
                (*p.lastEvaluationWeek >= 190001 && *p.lastEvaluationWeek <= 999953));
        Require(!p.id.empty());
        Require(p.source == RatingSystem::Fide ? p.fideId.has_value() : !p.clubCode.empty());
    }
    void Add(const Club& club, int line) override {
        Require(line >= 1);
        Require(!club.code.empty() && IsUtf8(club.name));
    }
};

void Read(Reader& reader, ListKind fallback) {
    CheckingSink sink;
    const auto kind = DetectKind(reader);
    ReadList(kind.value_or(fallback), reader, sink);
}

void Fuzz(std::string_view bytes) {
    const std::string_view list = FUZZ_LIST;
    if (list == "zip") {
        // The ZIP reader wants a file: the bytes go to one in memory. It must be closed when a
        // reader throws too, or the descriptors run out after some ten thousand inputs.
        const pavona::base::Fd fd(memfd_create("fuzz.zip", 0));
        Require(static_cast<bool>(fd));
        Require(write(fd.Get(), bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
        ListSource source("/proc/self/fd/" + std::to_string(fd.Get()));
        ListPart part;
        while (source.Next(part)) {
            CheckingSink sink;
            ReadList(part.kind, *part.reader, sink);
            Require(part.date.size() == 10);
        }
        return;
    }
    if (list == "readme") {
        MemoryStream stream(bytes);
        Reader reader(stream, "README.txt");
        const auto date = ReadMeDate(reader);
        Require(!date || (date->size() == 10 && IsoDate(GermanDate(*date)) == date));
        return;
    }
    if (list == "dos") {
        // The name tells clubs from associations: both by turns.
        MemoryStream stream(bytes);
        Reader reader(stream, bytes.size() % 2 == 0 ? "VEREINE.TXT" : "VERBAENDE.TXT");
        Read(reader, ListKind::DosPlayers);
        return;
    }
    MemoryStream stream(bytes);
    Reader reader(stream, "liste");
    if (list == "dwz") {
        Read(reader, bytes.size() % 2 == 0 ? ListKind::DwzPlayers1 : ListKind::DwzPlayers2);
    } else if (list == "dwz_today") {
        Read(reader, bytes.size() % 2 == 0 ? ListKind::DwzPlayers : ListKind::DwzAssociations);
    } else if (list == "clubs") {
        Read(reader, ListKind::DwzClubs);
    } else if (list == "fide_text") {
        Read(reader, ListKind::FideText);
    } else {
        Read(reader, ListKind::FideXml);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        Fuzz(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const pavona::Error& error) {
        Require(IsUtf8(error.what()));
    }
    return 0;
}
