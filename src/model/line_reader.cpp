#include "model/line_reader.h"

#include "model/tokenize.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <sys/stat.h>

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
    size_t wanted = fileSize + 1;
    return wanted < smallestBlock ? smallestBlock : wanted > largestBlock ? largestBlock : wanted;
}

// Bit i set when byte i of the 64 at p is a line feed.
inline uint64_t feedsIn(const char* p) {
#if defined(__SSE2__)
    const __m128i feed = _mm_set1_epi8('\n');
    uint64_t mask = 0;
    for (int i = 0; i < 4; ++i) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        mask |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, feed)))) << (16 * i);
    }
    return mask;
#else
    uint64_t mask = 0;
    for (int i = 0; i < 64; ++i)
        if (p[i] == '\n') mask |= uint64_t(1) << i;
    return mask;
#endif
}

} // namespace

LineReader::LineReader(std::FILE* file)
    : fileSize(regularFileSize(file)), file(file), capacity(blockSizeFor(fileSize)) {
    buffer.reset(new char[capacity + tokenizePadding]());
}

void LineReader::scanWindow() {
    // Lines are short: one mask of the line feeds in the next 64 bytes serves a few of
    // them, where a search per line would pay its setup each time. The padding behind
    // the text keeps the loads inside the buffer.
    window = scanned;
    size_t length = end - window < 64 ? end - window : 64;
    feeds = feedsIn(buffer.get() + window) &
            (length == 64 ? ~uint64_t(0) : (uint64_t(1) << length) - 1);
    scanned = window + length;
}

bool LineReader::nextBlock(std::string_view& line) {
    if (!atEnd && fill()) return next(line);
    atEnd = true;
    if (begin == end) return false;
    line = std::string_view(buffer.get() + begin, end - begin);
    begin = scanned = end;
    ++lineNumber;
    return true;
}

// Moves the unfinished line to the front, grows the buffer when that line fills it,
// and reads the next block behind it.
bool LineReader::fill() {
    size_t pending = end - begin;
    if (begin > 0) {
        std::memmove(buffer.get(), buffer.get() + begin, pending);
        scanned -= begin;
        begin = 0;
        end = pending;
    }
    if (end == capacity) {
        size_t grown = capacity * 2;
        std::unique_ptr<char[]> larger(new char[grown + tokenizePadding]());
        std::memcpy(larger.get(), buffer.get(), end);
        buffer = std::move(larger);
        capacity = grown;
    }
    size_t got = std::fread(buffer.get() + end, 1, capacity - end, file);
    end += got;
    return got > 0;
}
