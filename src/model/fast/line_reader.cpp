#include "model/fast/line_reader.h"

#include "model/fast/token_split.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <sys/stat.h>

volatile std::sig_atomic_t readingCancelled = 0;

namespace {

constexpr size_t largestBlock = size_t(1) << 20;
constexpr size_t smallestBlock = size_t(4) << 10;

size_t regularFileSize(std::FILE* file) {
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
    return size_t(info.st_size);
}

// Blocks of 1 MiB, or less for a file that is smaller than that.
size_t blockSizeFor(size_t fileSize) {
    if (fileSize == 0) return largestBlock;
    // The extra byte keeps a fully read file from filling the buffer, so the read that finds the
    // end need not grow it.
    size_t wanted = fileSize + 1;
    return wanted < smallestBlock ? smallestBlock : wanted > largestBlock ? largestBlock : wanted;
}

} // namespace

LineReader::LineReader(std::FILE* file)
    : fileSize(regularFileSize(file)), file(file), capacity(blockSizeFor(fileSize)) {
    buffer.reset(new (std::nothrow) char[capacity + tokenizePadding]());
    if (!buffer) {
        error = ENOMEM;
        atEnd = true;
    }
}

bool LineReader::nextBlock(std::string_view& line) {
    if (!atEnd && fill()) {
        if (!skipped) return next(line);
        skipped = false;
        line = std::string_view(buffer.get() + begin, 0);
        ++lineNumber;
        skippedLine = lineNumber;
        return true;
    }
    atEnd = true;
    if (begin == end || error || utf16) return false;
    size_t length = end - begin;
    if (buffer[end - 1] == '\r') --length;
    line = std::string_view(buffer.get() + begin, length);
    begin = scanned = end;
    ++lineNumber;
    return true;
}

// Moves the unfinished line to the front, grows the buffer when that line fills it,
// and reads the next block behind it.
bool LineReader::fill() {
    if (readingCancelled) {
        error = ECANCELED;
        return false;
    }
    size_t pending = end - begin;
    if (begin > 0) {
        std::memmove(buffer.get(), buffer.get() + begin, pending);
        scanned -= begin;
        begin = 0;
        end = pending;
    }
    // The buffer grows to hold the longest line and its line feed.
    constexpr size_t largest = kLongestLine + 1;
    if (end == capacity && capacity == largest) {
        skipLongLine();
        return true;
    }
    if (end == capacity) {
        size_t grown = capacity * 2 < largest ? capacity * 2 : largest;
        std::unique_ptr<char[]> larger(new (std::nothrow) char[grown + tokenizePadding]());
        if (!larger) {
            error = ENOMEM;
            return false;
        }
        std::memcpy(larger.get(), buffer.get(), end);
        buffer = std::move(larger);
        capacity = grown;
    }
    size_t got = std::fread(buffer.get() + end, 1, capacity - end, file);
    end += got;
    if (got == 0 && std::ferror(file)) error = errno ? errno : EIO;
    if (!started && got > 0) {
        started = true;
        const unsigned char* text = reinterpret_cast<const unsigned char*>(buffer.get());
        if (end >= 3 && text[0] == 0xEF && text[1] == 0xBB && text[2] == 0xBF) {
            begin = scanned = 3;
        } else if (end >= 2 &&
                   ((text[0] == 0xFE && text[1] == 0xFF) || (text[0] == 0xFF && text[1] == 0xFE))) {
            utf16 = true;
            return false;
        }
    }
    return got > 0;
}

void LineReader::skipLongLine() {
    // The buffer holds nothing but the start of the line: it is read over, block by
    // block, to the line feed, and what follows the feed is kept as the unread text.
    uint64_t length = end;
    begin = end = scanned = 0;
    feeds = 0;
    skipped = true;
    for (;;) {
        if (readingCancelled) {
            error = ECANCELED;
            atEnd = true;
            break;
        }
        size_t got = std::fread(buffer.get(), 1, capacity, file);
        if (got == 0) {
            if (std::ferror(file)) error = errno ? errno : EIO;
            atEnd = true;
            break;
        }
        const void* feed = std::memchr(buffer.get(), '\n', got);
        if (!feed) {
            length += got;
            continue;
        }
        const size_t at = static_cast<const char*>(feed) - buffer.get();
        length += at;
        begin = scanned = at + 1;
        end = got;
        break;
    }
    skippedLength = length;
}
