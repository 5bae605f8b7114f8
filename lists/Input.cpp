/*
 * Opens a list file, plain or ZIP, and turns its bytes into lines or raw chunks for the parsers.
 * ListFile tells a ZIP by its first bytes, and Next gives one entry after another with a stream
 * that ListFile keeps owning. All entries of a ZIP share one stream, which reads the current
 * entry, so an entry must be read before Next is called again. Reader buffers such a stream and
 * fingerprints the bytes as they arrive. The functions at the end decode lines in UTF-8 or
 * Windows-1252 and give the column for error messages.
 */
#include "lists/Input.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "base/Errors.h"
#include "base/Utf8.h"

namespace pavona::lists {

using base::FileError;
using base::InputError;
using base::Quoted;

namespace {

constexpr std::size_t kChunk = 1 << 20;

// The day in the local time zone, so a time shortly before or after midnight UTC may fall on the
// neighbouring day.
std::string LocalDate(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

class FileStream : public ByteStream {
  public:
    explicit FileStream(const std::filesystem::path& path) : path_(path.string()) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) {
            throw FileError("Die Datei %s kann nicht gelesen werden", path_, errno);
        }
        struct stat status {};
        // Asked of the open descriptor, not the path, so that type, size and date belong to the
        // very file that is read.
        if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
            // Taken before close(), which may overwrite errno. The descriptor is closed by hand
            // because the destructor does not run when the constructor throws.
            const int error = S_ISDIR(status.st_mode) ? EISDIR : errno;
            ::close(fd_);
            throw FileError("Die Datei %s kann nicht gelesen werden", path_, error);
        }
        total_ = static_cast<std::uint64_t>(status.st_size);
        date_ = LocalDate(status.st_mtim.tv_sec);
    }
    ~FileStream() override { ::close(fd_); }

    std::size_t Read(char* buffer, std::size_t size) override {
        // A read interrupted by a signal is repeated. Fewer bytes than asked for are no error; 0
        // means the end of the file.
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, size);
            if (n >= 0) {
                position_ += static_cast<std::uint64_t>(n);
                return static_cast<std::size_t>(n);
            }
            if (errno != EINTR) {
                throw FileError("Die Datei %s kann nicht gelesen werden", path_, errno);
            }
        }
    }
    std::uint64_t Position() const override { return position_; }
    std::uint64_t Total() const override { return total_; }
    int fd() const { return fd_; }
    const std::string& date() const { return date_; }

  private:
    std::string path_;
    int fd_ = -1;
    std::uint64_t position_ = 0;
    std::uint64_t total_ = 0;
    std::string date_;
};

}  // namespace

// Gives 0 once everything has been read, which Reader takes for the end as with any stream.
std::size_t MemoryStream::Read(char* buffer, std::size_t size) {
    const std::size_t n = std::min(size, bytes_.size() - position_);
    std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return n;
}

// A ZIP read with libarchive; its entries' streams read the current entry.
struct ListFile::Archive : ByteStream {
    archive* handle = nullptr;
    std::string name;
    std::uint64_t total = 0;

    ~Archive() override {
        if (handle != nullptr) {
            archive_read_free(handle);
        }
    }
    [[noreturn]] void Damaged() const {
        throw pavona::Error("Die ZIP-Datei " + Quoted(name) +
                            " ist beschädigt oder unvollständig und kann nicht gelesen werden");
    }
    std::size_t Read(char* buffer, std::size_t size) override {
        // Returns 0 at the end of the current entry, not of the ZIP, so a Reader over it stops
        // where the entry stops. Every negative status counts as damage.
        const la_ssize_t n = archive_read_data(handle, buffer, size);
        if (n < 0) {
            Damaged();
        }
        return static_cast<std::size_t>(n);
    }
    std::uint64_t Position() const override {
        // The bytes taken from the ZIP itself, still compressed, to go with total, which is the
        // ZIP's size; unpacked bytes could run past it.
        return static_cast<std::uint64_t>(archive_filter_bytes(handle, -1));
    }
    std::uint64_t Total() const override { return total; }
};

ListFile::ListFile(const std::filesystem::path& path)
    : path_(path),
      displayName_(path.filename().empty() ? path.string() : path.filename().string()) {
    auto plain = std::make_unique<FileStream>(path);
    char magic[4] = {};
    // pread leaves the file position alone, so a plain file is still read from its first byte. A
    // file shorter than four bytes is no ZIP.
    const ssize_t n = ::pread(plain->fd(), magic, sizeof magic, 0);
    zip_ = n == 4 && std::memcmp(magic, "PK\x03\x04", 4) == 0;
    // A ZIP that starts with its end record holds no entries.
    if (n == 4 && std::memcmp(magic, "PK\x05\x06", 4) == 0) {
        throw pavona::Error("Die ZIP-Datei " + Quoted(displayName_) + " ist leer");
    }
    if (!zip_) {
        plain_ = std::move(plain);
        return;
    }
    // From here libarchive opens the path itself; the stream opened above has served only for the
    // first bytes and the size, and closes on return.
    archive_ = std::make_unique<Archive>();
    archive_->name = displayName_;
    archive_->total = plain->Total();
    archive_->handle = archive_read_new();
    archive_read_support_format_zip(archive_->handle);
    if (archive_read_open_filename(archive_->handle, path.c_str(), kChunk) != ARCHIVE_OK) {
        archive_->Damaged();
    }
}

ListFile::~ListFile() = default;

// A plain file gives exactly one entry, a ZIP one per regular file in it. After the last one done_
// keeps further calls from touching the stream or the archive.
bool ListFile::Next(Entry& entry) {
    if (done_) {
        return false;
    }
    if (!zip_) {
        done_ = true;
        entry.name = displayName_;
        entry.date = static_cast<FileStream&>(*plain_).date();
        entry.stream = plain_.get();
        return true;
    }
    for (;;) {
        archive_entry* header = nullptr;
        const int status = archive_read_next_header(archive_->handle, &header);
        if (status == ARCHIVE_EOF) {
            done_ = true;
            return false;
        }
        // A warning still comes with a usable header, so the entry is read.
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN) {
            archive_->Damaged();
        }
        if (archive_entry_is_encrypted(header)) {
            throw pavona::Error("Die ZIP-Datei " + Quoted(archive_->name) +
                                " ist verschlüsselt; gelesen werden nur Listen ohne Passwort, "
                                "wie sie veröffentlicht werden");
        }
        if (archive_entry_filetype(header) != AE_IFREG) {
            continue;
        }
        const char* name = archive_entry_pathname(header);
        // Names the entry within its ZIP, as in "LV-0-csv.zip/README.txt".
        entry.name = displayName_ + "/" + (name != nullptr ? name : "?");
        // An entry without a time of its own gets today's date.
        entry.date = archive_entry_mtime_is_set(header) ? LocalDate(archive_entry_mtime(header))
                                                        : LocalDate(std::time(nullptr));
        entry.stream = archive_.get();
        return true;
    }
}

// Twice the longest line: NextLine refuses a line above kMaxLine, so after Fill has moved the rest
// to the front there is room for new bytes and the loop there always gets on.
Reader::Reader(ByteStream& stream, std::string_view fileName)
    : stream_(stream),
      fileName_(fileName),
      buffer_(std::make_unique_for_overwrite<char[]>(2 * kMaxLine)),
      capacity_(2 * kMaxLine) {}

// Moves the unread bytes to the front and reads more behind them. Views given out earlier by Peek
// or NextLine point into this buffer and are invalid afterwards. False means that nothing was
// added: the stream has ended or the buffer is full.
bool Reader::Fill() {
    if (eof_) {
        return false;
    }
    if (begin_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (end_ == capacity_) {
        return false;
    }
    const std::size_t n = stream_.Read(buffer_.get() + end_, capacity_ - end_);
    Hash(buffer_.get() + end_, n);
    end_ += n;
    if (n == 0) {
        eof_ = true;
    }
    return n > 0;
}

// Looks ahead without consuming: the bytes come again from NextLine or ReadRaw. The view is
// shorter than n when the stream ends first.
std::string_view Reader::Peek(std::size_t n) {
    while (end_ - begin_ < n && Fill()) {
    }
    return {buffer_.get() + begin_, std::min(n, end_ - begin_)};
}

[[noreturn]] void Reader::LineTooLong() const {
    throw InputError(fileName_, lineNumber_ + 1, 0,
                     "Die Zeile ist länger als " + std::to_string(kMaxLine) +
                         " Zeichen; so sieht keine Wertungsliste aus");
}

bool Reader::NextLine(std::string_view& line) {
    std::size_t scanned = 0;  // bytes after begin_ known to hold no line end
    for (;;) {
        // Fetched anew in each round, since Fill moves the bytes; scanned counts from begin_ and
        // stays right.
        const char* start = buffer_.get() + begin_;
        const std::size_t available = end_ - begin_;
        std::size_t p = scanned;
        while (p < available && start[p] != '\n' && start[p] != '\r') {
            ++p;
        }
        if (p > kMaxLine) {
            LineTooLong();
        }
        if (p < available) {
            std::size_t skip = 1;
            if (start[p] == '\r') {
                // Were the CR taken as the line's end at once, an LF arriving next would count as
                // an empty line and shift all later line numbers.
                if (p + 1 == available && !eof_) {
                    scanned = p;  // an LF may follow in the next chunk
                    Fill();
                    continue;
                }
                if (p + 1 < available && start[p + 1] == '\n') {
                    skip = 2;
                }
            }
            ++lineNumber_;
            line = {start, p};
            begin_ += p + skip;
            return true;
        }
        // The last line needs no line end. A file that ends with one gives no further empty line.
        if (eof_) {
            if (available == 0) {
                return false;
            }
            ++lineNumber_;
            line = {start, available};
            begin_ = end_;
            return true;
        }
        scanned = available;
        Fill();
    }
}

// FNV-1a over 8-byte words (the tail byte by byte): a file's fingerprint, not a safeguard.
void Reader::Hash(const char* bytes, std::size_t size) {
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word = 0;
        // Copied instead of read through a pointer, as the address need not be aligned for a
        // 64-bit word.
        std::memcpy(&word, bytes + i, 8);
        hash_ = (hash_ ^ word) * 1099511628211ull;
    }
    for (; i < size; ++i) {
        hash_ = (hash_ ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
    }
}

// First gives out what Peek has left in the buffer; Fill has hashed those bytes already, so only
// bytes fresh from the stream are hashed here. It may return less than asked for, and 0 only at
// the end when size is not 0.
std::size_t Reader::ReadRaw(char* buffer, std::size_t size) {
    if (begin_ == end_) {
        if (eof_) {
            return 0;
        }
        const std::size_t n = stream_.Read(buffer, size);  // straight into the parser's buffer
        Hash(buffer, n);
        eof_ = n == 0;
        return n;
    }
    const std::size_t n = std::min(size, end_ - begin_);
    std::memcpy(buffer, buffer_.get() + begin_, n);
    begin_ += n;
    return n;
}

bool IsUtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        const auto b = static_cast<unsigned char>(bytes[0]);
        if (b < 0x80) {
            bytes.remove_prefix(1);
            continue;
        }
        const std::size_t n = text::Utf8Length(bytes);
        if (n == 0) {
            return false;
        }
        bytes.remove_prefix(n);
    }
    return true;
}

std::string DecodeLine(std::string_view bytes) {
    // Decided for the line as a whole: one invalid sequence makes all of it Windows-1252. In
    // "Müller" with the single byte FC, FC is not valid UTF-8 and becomes ü.
    if (IsUtf8(bytes)) {
        return std::string(bytes);
    }
    std::string out;
    out.reserve(bytes.size() + 8);
    for (const char c : bytes) {
        text::AppendUtf8(out, text::FromCp1252(static_cast<unsigned char>(c)).value_or(0xFFFD));
    }
    return out;
}

int CharacterColumn(std::string_view line, std::size_t offset) {
    offset = std::min(offset, line.size());
    if (!IsUtf8(line)) {
        // In a line that is not UTF-8 each byte is one character.
        return static_cast<int>(offset) + 1;
    }
    int column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        // Continuation bytes (binary 10xxxxxx) are not counted. In "Müller" the offset 3 lies
        // behind M and the two bytes of ü, which gives column 3, the first l.
        if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return column;
}

}  // namespace pavona::lists
