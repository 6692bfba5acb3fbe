#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// How many readable bytes tokenizePadded may touch past the end of its text.
constexpr size_t tokenizePadding = 64;

// tokenize at one delimiter (model/tokenize.h), for a text followed in memory by
// tokenizePadding readable bytes (as LineReader's lines are): it may read, never use,
// those bytes.
inline void tokenizePadded(std::string_view text, char delimiter,
                           std::vector<std::string_view>& pieces);

// A line of an OBJ or MTL file as the readers take it: its tokens, split at runs of spaces
// and tabs, up to the first that starts a comment ("#").
inline void tokenizeLinePadded(std::string_view line, std::vector<std::string_view>& tokens);

// The first byte from p on that is not a space or a tab, the blanks between a line's
// tokens; `end` when there is none.
inline const char* pastBlanks(const char* p, const char* end) {
    while (p != end && (*p == ' ' || *p == '\t'))
        ++p;
    return p;
}

namespace tokenizeDetail {

// Appends the pieces that end in a window of up to 64 bytes, given the bit mask of its
// delimiter bytes and of the bytes that belong to the text; `open` carries a piece that
// runs on from the window before or into the next one. With `comments` a piece that
// starts with '#' ends the text: false is returned, and nothing after it is a piece.
template <bool comments>
inline bool piecesOfWindow(const char* base, uint64_t delimiters, uint64_t inside,
                           const char*& open, std::vector<std::string_view>& pieces) {
    uint64_t content = ~delimiters & inside;
    // Piece starts: content bytes whose predecessor is a delimiter (or that open the window
    // with no piece running on); piece ends: delimiters that follow content.
    uint64_t before = (content << 1) | (open ? 1u : 0u);
    uint64_t starts = content & ~before;
    uint64_t ends = delimiters & inside & before;
    if (open && ends) {
        int end = __builtin_ctzll(ends);
        ends &= ends - 1;
        pieces.emplace_back(open, base + end - open);
        open = nullptr;
    }
    // Starts and ends alternate, so each start takes the next end; a start without one
    // runs on.
    while (starts) {
        const char* start = base + __builtin_ctzll(starts);
        if (comments && *start == '#') return false;
        starts &= starts - 1;
        if (!ends) {
            open = start;
            return true;
        }
        int end = __builtin_ctzll(ends);
        ends &= ends - 1;
        pieces.emplace_back(start, base + end - start);
    }
    return true;
}

// Flattened: left to itself the compiler calls out for every piece appended. Inline, so
// that the readers' loops run it without a call per line. `line` splits at tabs as well
// as at `delimiter` (a space there), and ends the text at a piece that starts with '#'.
template <bool padded, bool line = false>
inline __attribute__((always_inline, flatten)) void splitAt(std::string_view text, char delimiter,
                                                            std::vector<std::string_view>& pieces) {
    const char* p = text.data();
    const char* end = p + text.size();
    const char* open = nullptr;
#if defined(__SSE2__)
    // Lines are scanned 64 bytes at a time: the delimiter positions become one bit mask
    // and pieces are read off it, with no branch per byte. Unless the text is padded,
    // the last, shorter window is copied out first so that nothing past it is read.
    const __m128i wanted = _mm_set1_epi8(delimiter);
    const __m128i tab = _mm_set1_epi8('\t');
    auto maskOf = [&](const char* window, int chunks) {
        uint64_t mask = 0;
        for (int i = 0; i < chunks; ++i) {
            __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(window + 16 * i));
            __m128i found = _mm_cmpeq_epi8(bytes, wanted);
            if (line) found = _mm_or_si128(found, _mm_cmpeq_epi8(bytes, tab));
            uint32_t bits = uint32_t(_mm_movemask_epi8(found));
            mask |= uint64_t(bits) << (16 * i);
        }
        return mask;
    };
    while (end - p >= 64) {
        if (!piecesOfWindow<line>(p, maskOf(p, 4), ~uint64_t(0), open, pieces)) return;
        p += 64;
    }
    int length = int(end - p);
    uint64_t mask;
    if (padded) {
        // The padding covers a whole window, which costs less than counting chunks.
        mask = maskOf(p, 4);
    } else {
        alignas(16) char window[64];
        std::memcpy(window, p, length);
        mask = maskOf(window, (length + 15) / 16);
    }
#else
    auto maskOf = [&](const char* window, int length) {
        uint64_t mask = 0;
        for (int i = 0; i < length; ++i)
            if (window[i] == delimiter || (line && window[i] == '\t')) mask |= uint64_t(1) << i;
        return mask;
    };
    while (end - p >= 64) {
        if (!piecesOfWindow<line>(p, maskOf(p, 64), ~uint64_t(0), open, pieces)) return;
        p += 64;
    }
    int length = int(end - p);
    uint64_t mask = maskOf(p, length);
#endif
    // The byte just past the text counts as a delimiter, so the last piece ends in this
    // window too (fewer than 64 bytes are left, so its bit exists).
    uint64_t within = (uint64_t(1) << length) - 1;
    piecesOfWindow<line>(p, (mask & within) | (uint64_t(1) << length), (within << 1) | 1, open,
                         pieces);
}

} // namespace tokenizeDetail

inline void tokenizePadded(std::string_view text, char delimiter,
                           std::vector<std::string_view>& pieces) {
    tokenizeDetail::splitAt<true>(text, delimiter, pieces);
}

inline void tokenizeLinePadded(std::string_view line, std::vector<std::string_view>& tokens) {
    tokenizeDetail::splitAt<true, true>(line, ' ', tokens);
}
