#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Appends to `pieces` every maximal run of `text` without a character of `delimiters`.
void tokenize(const std::string& text, const std::string& delimiters,
              std::vector<std::string>& pieces);

// The same for the readers: the pieces are views into `text` and live as long as it.
void tokenize(std::string_view text, std::string_view delimiters,
              std::vector<std::string_view>& pieces);

// Splits at the single character `delimiter`; what the readers use per line.
void tokenize(std::string_view text, char delimiter, std::vector<std::string_view>& pieces);

// How many readable bytes tokenizePadded may touch past the end of its text.
constexpr size_t tokenizePadding = 64;

// The same as the single-delimiter tokenize, for a text followed in memory by
// tokenizePadding readable bytes (as LineReader's lines are): it may read, never use,
// those bytes.
void tokenizePadded(std::string_view text, char delimiter, std::vector<std::string_view>& pieces);
