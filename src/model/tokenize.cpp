/*
 * Cuts text into pieces at delimiter characters and appends them, so earlier contents of the
 * vector stay. The two overloads with a delimiter set run the same search, one copying the pieces
 * and the other storing views; the single-character one hands over to splitAt.
 */
#include "model/tokenize.h"

#include "model/fast/token_split.h"

void tokenize(const std::string& text, const std::string& delimiters,
              std::vector<std::string>& pieces) {
    size_t start = text.find_first_not_of(delimiters);
    while (start != std::string::npos) {
        size_t end = text.find_first_of(delimiters, start);
        if (end == std::string::npos) end = text.size();
        pieces.emplace_back(text, start, end - start);
        // Skips a whole run of delimiters, so a,,b gives a and b with no empty piece between.
        start = text.find_first_not_of(delimiters, end);
    }
}

void tokenize(std::string_view text, std::string_view delimiters,
              std::vector<std::string_view>& pieces) {
    size_t start = text.find_first_not_of(delimiters);
    while (start != std::string_view::npos) {
        size_t end = text.find_first_of(delimiters, start);
        if (end == std::string_view::npos) end = text.size();
        pieces.push_back(text.substr(start, end - start));
        start = text.find_first_not_of(delimiters, end);
    }
}

void tokenize(std::string_view text, char delimiter, std::vector<std::string_view>& pieces) {
    tokenizeDetail::splitAt<false>(text, delimiter, pieces);
}
