#pragma once

#include <string>
#include <string_view>
#include <vector>

// Appends to `pieces` every maximal run of `text` without a character of `delimiters`.
void tokenize(const std::string& text, const std::string& delimiters,
              std::vector<std::string>& pieces);

// The same for the readers: the pieces are views into `text` and live as long as it.
void tokenize(std::string_view text, std::string_view delimiters,
              std::vector<std::string_view>& pieces);

// Splits at the single character `delimiter`. The readers use its padded form,
// tokenizePadded (model/fast/token_split.h), on every line.
void tokenize(std::string_view text, char delimiter, std::vector<std::string_view>& pieces);
