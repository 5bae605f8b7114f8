#pragma once
// The bytes of a list file: read in chunks from a plain file, from each entry of a ZIP
// (libarchive) or from memory, with lines of bounded length for the CSV and text readers.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pavona::lists {

// A stream of bytes. Read returns 0 at the end and throws Error when the file cannot be read.
class ByteStream {
  public:
    virtual ~ByteStream() = default;
    virtual std::size_t Read(char* buffer, std::size_t size) = 0;
    // Bytes of the file on disk consumed so far and in all, for the progress bar.
    virtual std::uint64_t Position() const = 0;
    virtual std::uint64_t Total() const = 0;
};

class MemoryStream : public ByteStream {
  public:
    explicit MemoryStream(std::string_view bytes) : bytes_(bytes) {}
    std::size_t Read(char* buffer, std::size_t size) override;
    std::uint64_t Position() const override { return position_; }
    std::uint64_t Total() const override { return bytes_.size(); }

  private:
    std::string_view bytes_;
    std::size_t position_ = 0;
};

// One list inside a file: a plain file is one entry, a ZIP one per file it holds.
struct Entry {
    std::string name;  // "liste.zip/spieler.csv", or the file name
    std::string date;  // the modification date, "2026-06-01"
    ByteStream* stream = nullptr;
};

// Opens a file and calls visit for it or, for a ZIP, for each regular file in it. Throws Error
// for a file that cannot be read or a ZIP that is damaged or truncated.
class ListFile {
  public:
    explicit ListFile(const std::filesystem::path& path);
    ~ListFile();
    ListFile(const ListFile&) = delete;
    ListFile& operator=(const ListFile&) = delete;

    bool IsZip() const { return zip_; }
    // The next entry, or nothing at the end. The previous entry's stream ends being valid.
    bool Next(Entry& entry);

  private:
    struct Archive;
    std::filesystem::path path_;
    std::string displayName_;
    bool zip_ = false;
    bool done_ = false;
    std::unique_ptr<ByteStream> plain_;
    std::unique_ptr<Archive> archive_;
};

// A stream read ahead, so that a reader can look at the beginning before it decides, and in
// lines of at most kMaxLine bytes.
class Reader {
  public:
    static constexpr std::size_t kMaxLine = 64 * 1024;

    Reader(ByteStream& stream, std::string_view fileName);

    // The first bytes (at most n), without consuming them.
    std::string_view Peek(std::size_t n);
    // The next line without its end (CRLF, LF or CR); false at the end of the file. Throws
    // InputError when a line is longer than kMaxLine. The view lasts until the next call.
    bool NextLine(std::string_view& line);
    int lineNumber() const { return lineNumber_; }
    // The bytes not yet consumed by lines, then the stream's: for a parser that reads raw chunks.
    std::size_t ReadRaw(char* buffer, std::size_t size);
    std::uint64_t hash() const { return hash_; }
    const std::string& fileName() const { return fileName_; }
    const ByteStream& stream() const { return stream_; }

  private:
    bool Fill();
    [[noreturn]] void LineTooLong() const;
    void Hash(const char* bytes, std::size_t size);

    ByteStream& stream_;
    std::string fileName_;
    // Twice the longest line: after the rest of a line has moved to the front, a read still
    // has room for at least a line's length.
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    int lineNumber_ = 0;
    std::uint64_t hash_ = 14695981039346656037ull;  // FNV-1a offset basis
};

// The line as UTF-8: kept when it is valid UTF-8, else read as Windows-1252.
std::string DecodeLine(std::string_view bytes);
bool IsUtf8(std::string_view bytes);
// The column (in characters, from 1) of a byte offset in a raw line.
int CharacterColumn(std::string_view line, std::size_t offset);

}  // namespace pavona::lists
