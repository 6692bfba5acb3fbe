#pragma once

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The longest line a reader takes, in bytes up to its line feed (a carriage return
// before the feed counted): far beyond any line a model or material file holds, so that
// a file without line breaks is never held whole.
constexpr size_t kLongestLine = size_t(16) << 20;

// Set, from a signal handler say, to end every LineReader's reading at its next block as
// a failed read ends it, with error ECANCELED: a stop asked for during the load of a
// large file then takes effect within a block. Read once per block, never per line.
extern volatile std::sig_atomic_t readingCancelled;

// Reads a text file line by line from large blocks. A line ends at a line feed; a
// carriage return just before it is dropped; a last line without a line feed still
// counts (and loses a carriage return at its end too). A UTF-8 byte-order mark at the
// start is skipped. A line longer than kLongestLine is read past without being kept: it
// is returned empty, with skippedLine set to its number.
class LineReader {
  public:
    // Does not take ownership of `file`.
    explicit LineReader(std::FILE* file);

    // The next line, valid until the next call and followed in memory by at least
    // tokenizePadding readable bytes. False at the end of the file or when reading fails
    // (see error); the unfinished line of a failed read is not returned.
    bool next(std::string_view& line) {
        // Inline: it runs once per line and mostly takes the next bit of `feeds`.
        for (;;) {
            if (feeds) {
                const char* base = buffer.get();
                size_t stop = window + __builtin_ctzll(feeds);
                feeds &= feeds - 1;
                size_t length = stop - begin;
                if (length > 0 && base[stop - 1] == '\r') --length;
                line = std::string_view(base + begin, length);
                begin = stop + 1;
                ++lineNumber;
                return true;
            }
            if (scanned == end) return nextBlock(line);
            scanWindow();
        }
    }

    // 1-based number of the line that next() returned last.
    int64_t lineNumber = 0;
    // Why reading stopped before the end of the file, as an errno value (ENOMEM when a
    // line did not fit into memory); 0 while reading goes on and at a clean end.
    int error = 0;
    // The size of the file when it is a regular one, else 0.
    size_t fileSize = 0;
    // The file starts with a UTF-16 byte-order mark: it is not text of single bytes, and
    // no line is returned.
    bool utf16 = false;
    // The number of the last line that was longer than kLongestLine, and its length as
    // kLongestLine counts it; 0 while there was none.
    int64_t skippedLine = 0;
    uint64_t skippedLength = 0;

  private:
    // Finds the line feeds of the next (up to) 64 bytes.
    void scanWindow() {
        // Lines are short: one mask of the line feeds in the next 64 bytes serves a few
        // of them, where a search per line would pay its setup each time. The padding
        // behind the text keeps the loads inside the buffer.
        window = scanned;
        size_t length = end - window < 64 ? end - window : 64;
        feeds = feedsIn(buffer.get() + window) &
                (length == 64 ? ~uint64_t(0) : (uint64_t(1) << length) - 1);
        scanned = window + length;
    }
    // Bit i set when byte i of the 64 at p is a line feed.
    static uint64_t feedsIn(const char* p) {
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
    // next() once the text read so far is used up: reads on, or returns the last line.
    bool nextBlock(std::string_view& line);
    bool fill();
    // Reads past the rest of a line that fills the buffer at its largest.
    void skipLongLine();

    std::FILE* file;
    std::unique_ptr<char[]> buffer;
    size_t capacity;
    // The unread text is [begin, end); line feeds before `scanned` have been found, those
    // not yet returned are the bits of `feeds`, counted from `window`.
    size_t begin = 0;
    size_t end = 0;
    size_t scanned = 0;
    size_t window = 0;
    uint64_t feeds = 0;
    bool atEnd = false;
    bool started = false;
    // fill() has read past a long line, which nextBlock returns next.
    bool skipped = false;
};
