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

namespace tokenizeDetail {

// Appends the pieces that end in a window of up to 64 bytes, given the bit mask of its
// delimiter bytes and of the bytes that belong to the text; `open` carries a piece that
// runs on from the window before or into the next one.
inline void piecesOfWindow(const char* base, uint64_t delimiters, uint64_t inside,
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
        starts &= starts - 1;
        if (!ends) {
            open = start;
            return;
        }
        int end = __builtin_ctzll(ends);
        ends &= ends - 1;
        pieces.emplace_back(start, base + end - start);
    }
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
    // Lines are scanned 64 bytes at a time: the delimiter positions become one bit mask
    // and pieces are read off it, with no branch per byte. Unless the text is padded,
    // the last, shorter window is copied out first so that nothing past it is read.
    // In line mode `rare` gets the bytes other than the delimiter that lie below '+':
    // tabs and '#' among them, but no digit, letter or other character of numbers and
    // names, so that a window without any needs no closer look.
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(delimiter);
    auto maskOf = [&](const char* window, int chunks, uint64_t& rare) {
        uint64_t mask = 0;
        rare = 0;
        for (int i = 0; i < chunks; ++i) {
            __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(window + 16 * i));
            __m128i found = _mm_cmpeq_epi8(bytes, wanted);
            mask |= uint64_t(uint32_t(_mm_movemask_epi8(found))) << (16 * i);
            if (line) {
                // Signed: bytes from 0x80 on count as below too, and are looked at in vain.
                __m128i low = _mm_cmplt_epi8(bytes, _mm_set1_epi8('+'));
                rare |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_andnot_si128(found, low))))
                        << (16 * i);
            }
        }
        return mask;
    };
    auto tabsAndHashes = [&](const char* window, int chunks, uint64_t& hashes) {
        uint64_t tabs = 0;
        hashes = 0;
        for (int i = 0; i < chunks; ++i) {
            __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(window + 16 * i));
            tabs |=
                uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t')))))
                << (16 * i);
            hashes |=
                uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('#')))))
                << (16 * i);
        }
        return tabs;
    };
#else
    auto maskOf = [&](const char* window, int chunks, uint64_t& rare) {
        uint64_t mask = 0;
        rare = 0;
        for (int i = 0; i < 16 * chunks; ++i) {
            if (window[i] == delimiter)
                mask |= uint64_t(1) << i;
            else if (line && (window[i] == '\t' || window[i] == '#'))
                rare |= uint64_t(1) << i;
        }
        return mask;
    };
    auto tabsAndHashes = [&](const char* window, int chunks, uint64_t& hashes) {
        uint64_t tabs = 0;
        hashes = 0;
        for (int i = 0; i < 16 * chunks; ++i) {
            if (window[i] == '\t') tabs |= uint64_t(1) << i;
            if (window[i] == '#') hashes |= uint64_t(1) << i;
        }
        return tabs;
    };
#endif
    // Line mode, for a window with rare bytes: tabs join the delimiters, and the position
    // of a piece that starts with '#' among the bytes `within` is returned (-1: none).
    auto lookCloser = [&](const char* window, int chunks, uint64_t within, uint64_t& mask) {
        uint64_t hashes;
        mask |= tabsAndHashes(window, chunks, hashes);
        uint64_t content = ~mask & within;
        uint64_t comments = content & ~((content << 1) | (open ? 1u : 0u)) & hashes;
        return comments ? __builtin_ctzll(comments) : -1;
    };
    while (end - p >= 64) {
        uint64_t rare;
        uint64_t mask = maskOf(p, 4, rare);
        if (line && rare) {
            int comment = lookCloser(p, 4, ~uint64_t(0), mask);
            if (comment >= 0) {
                // The text ends there: the rest is the last window's.
                end = p + comment;
                break;
            }
        }
        piecesOfWindow(p, mask, ~uint64_t(0), open, pieces);
        p += 64;
    }
    int length = int(end - p);
    uint64_t within = (uint64_t(1) << length) - 1;
    const char* window = p;
    // The padding covers a whole window, which costs less than counting chunks.
    int chunks = 4;
    alignas(16) char copy[64];
    if (!padded) {
        std::memcpy(copy, p, length);
        window = copy;
        chunks = (length + 15) / 16;
    }
    uint64_t rare;
    uint64_t mask = maskOf(window, chunks, rare);
    if (line && (rare & within)) {
        int comment = lookCloser(window, chunks, within, mask);
        if (comment >= 0) {
            length = comment;
            within = (uint64_t(1) << length) - 1;
        }
    }
    // The byte just past the text counts as a delimiter, so the last piece ends in this
    // window too (fewer than 64 bytes are left, so its bit exists).
    piecesOfWindow(p, (mask & within) | (uint64_t(1) << length), (within << 1) | 1, open, pieces);
}

} // namespace tokenizeDetail

inline void tokenizePadded(std::string_view text, char delimiter,
                           std::vector<std::string_view>& pieces) {
    tokenizeDetail::splitAt<true>(text, delimiter, pieces);
}

inline void tokenizeLinePadded(std::string_view line, std::vector<std::string_view>& tokens) {
    tokenizeDetail::splitAt<true, true>(line, ' ', tokens);
}
