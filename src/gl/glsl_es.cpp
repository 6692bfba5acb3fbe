#include "gl/glsl_es.h"

#include <cctype>
#include <string_view>

namespace {

bool isIdentifierCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// `name` appears in `source` as a whole identifier.
bool callsFunction(std::string_view source, std::string_view name) {
    for (size_t at = source.find(name); at != std::string_view::npos;
         at = source.find(name, at + 1)) {
        const size_t end = at + name.size();
        if ((at == 0 || !isIdentifierCharacter(source[at - 1])) &&
            (end == source.size() || !isIdentifierCharacter(source[end])))
            return true;
    }
    return false;
}

// The directive's name when `line` is a preprocessor line, as "version" for "# version
// 110"; empty otherwise.
std::string_view directiveOf(std::string_view line) {
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string_view::npos || line[at] != '#') return {};
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string_view::npos) return {};
    size_t end = at;
    while (end < line.size() && isIdentifierCharacter(line[end]))
        ++end;
    return line.substr(at, end - at);
}

} // namespace

std::string toGlslEs100(const std::string& source) {
    const bool derivatives = callsFunction(source, "dFdx") || callsFunction(source, "dFdy") ||
                             callsFunction(source, "fwidth");
    const char* const enable = "#extension GL_OES_standard_derivatives : enable";
    // In the #version line's place, where nothing comes before it; ahead of the first
    // line when there is none.
    std::string result;
    bool enabled = !derivatives;
    size_t start = 0;
    while (start < source.size()) {
        size_t end = source.find('\n', start);
        if (end == std::string::npos) end = source.size();
        const std::string_view line(source.data() + start, end - start);
        if (directiveOf(line) != "version") {
            result.append(line);
        } else if (!enabled) {
            result += enable;
            enabled = true;
        }
        if (end < source.size()) result += '\n';
        start = end + 1;
    }
    if (!enabled) result = std::string(enable) + "\n" + result;
    return result;
}
