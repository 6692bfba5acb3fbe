/*
 * Turns a list of name=value strings into options, starting from the defaults. A bad parameter
 * adds a line to the errors and the loop goes on, so if a number is given twice, the last valid
 * one wins.
 */
#include "web/page_options.h"

#include <charconv>

namespace {

// The whole text must be the number: "12x" stops early and an empty text has no digits, so both
// are refused, as is "+5". On failure the value keeps what it held.
bool parseWhole(const std::string& text, int low, int high, int& value) {
    int parsed = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, parsed);
    if (error != std::errc() || stop != end || parsed < low || parsed > high) return false;
    value = parsed;
    return true;
}

} // namespace

PageOptions parsePageOptions(const std::vector<std::string>& parameters,
                             std::vector<std::string>& errors) {
    PageOptions options;
    for (const std::string& parameter : parameters) {
        // Splits at the first '=' only, so "model=a?b=c" keeps "a?b=c" as its value. Without one,
        // the whole parameter becomes the name.
        const size_t equals = parameter.find('=');
        const std::string name = parameter.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : parameter.substr(equals + 1);
        auto whole = [&](int low, int high, int& into) {
            if (parseWhole(value, low, high, into)) return;
            errors.push_back(name + " takes a whole number from " + std::to_string(low) + " to " +
                             std::to_string(high) + ", not \"" + value + "\"");
        };
        if (name == "frame-ms") {
            whole(1, 60000, options.frameMs);
        } else if (name == "frames") {
            whole(1, 1000000, options.frames);
        } else if (name == "model") {
            if (value.empty())
                errors.push_back("model needs the address of an OBJ file");
            else
                options.modelUrl = value;
        } else if (name == "up") {
            if (!parseUpAxis(value, options.up))
                errors.push_back(std::string("up takes ") + upAxisList() + ", not \"" + value +
                                 "\"");
        } else {
            errors.push_back("unknown parameter \"" + name + "\"");
        }
    }
    return options;
}
