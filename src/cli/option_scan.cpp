/*
 * Runs getopt_long over a command line, words its refusals, and offers helpers for reading option
 * values and ending a program. scanOptions hands options and operands to two callbacks in written
 * order and stops at the first failure; for an option getopt rejects, refusal builds the message
 * from getopt's state. Callbacks can check values with readWholeNumber or readNumber and word a
 * failure with numberRefused. answerOptions turns the scan's result into an exit status, and
 * finishOutput checks that printed text got out. The scan lives in getopt's process-wide
 * variables, so a callback must not start another one.
 */
#include "cli/option_scan.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The table must end in an entry with a null name, or the loop runs past it.
const option* longOptionOf(const option* longOptions, int key) {
    for (const option* o = longOptions; o->name; ++o)
        if (o->val == key) return o;
    return nullptr;
}

// The name in "--name=value" or "--name".
std::string longName(const char* written) {
    const char* equals = std::strchr(written, '=');
    return equals ? std::string(written, equals) : std::string(written);
}

// getopt_long's '?' for `written`, the argument it stopped at, and its optopt.
std::string refusal(const char* written, int key, const char* shortOptions,
                    const option* longOptions) {
    const bool isLong = std::strncmp(written, "--", 2) == 0;
    // glibc leaves optopt at 0 for a long option it cannot match, but sets it to the option's val
    // when a value was given to one that takes none.
    if (key == 0 && isLong) {
        // An unknown long option, or a prefix of several.
        const std::string name = longName(written);
        std::vector<std::string> matches;
        for (const option* o = longOptions; o->name; ++o)
            if (std::strncmp(o->name, name.c_str() + 2, name.size() - 2) == 0)
                matches.push_back(inQuotes(std::string("--") + o->name));
        // With --version and --verbose in the table, "--ver" matches both and is reported as
        // ambiguous.
        if (matches.size() < 2) return "unknown option " + inQuotes(name);
        std::string list;
        for (const std::string& m : matches)
            list += (list.empty() ? "" : ", ") + m;
        return "option " + inQuotes(name) + " is ambiguous: " + list;
    }
    const option* known = longOptionOf(longOptions, key);
    // strchr also finds the terminating zero, so key must be above 0 to count as a letter.
    const bool isShort = key > 0 && key < 256 && std::strchr(shortOptions, key);
    if (isLong && (known || isShort))
        return "option " + inQuotes(longName(written)) + " takes no value";
    return "unknown option " + inQuotes(std::string("-") + char(key));
}

} // namespace

bool scanOptions(int argc, char** argv, const char* shortOptions, const option* longOptions,
                 const std::function<bool(const OptionFound&)>& take,
                 const std::function<bool(const char* operand)>& operand, std::string& error) {
    // '-': operands come back in order, as key 1, whatever POSIXLY_CORRECT says; ':': a
    // missing value comes back as ':', apart from the unknown options.
    const std::string letters = std::string("-:") + shortOptions;
    opterr = 0;
    optind = 0; // glibc: start afresh, also after an earlier scan
    for (;;) {
        // Reset on each pass: getopt_long sets it for a long option it accepts, so -1 means a
        // short option, an operand or an error.
        int index = -1;
        const int key = getopt_long(argc, argv, letters.c_str(), longOptions, &index);
        if (key == -1) break;
        // An option whose val is 1, '?' or ':' would be mistaken for an operand or an error, so
        // tables must avoid these.
        if (key == 1) {
            if (!operand(optarg)) return false;
            continue;
        }
        const char* written = argv[optind - 1];
        if (key == '?') {
            error = refusal(written, optopt, shortOptions, longOptions);
            return false;
        }
        const int letter = key == ':' ? optopt : key;
        const option* known = longOptionOf(longOptions, letter);
        std::string name;
        if (index >= 0)
            name = std::string("--") + longOptions[index].name;
        else if (key == ':' && known && std::strncmp(written, "--", 2) == 0)
            name = std::string("--") + known->name;
        else
            name = std::string("-") + char(letter);
        if (key == ':') {
            error = "option " + inQuotes(name) + " needs a value";
            return false;
        }
        // The name's text is freed after this pass, so take must copy it to keep it.
        if (!take(OptionFound{key, name.c_str(), optarg})) return false;
    }
    // Earlier operands came as key 1; these follow "--", so "-- -x" hands over "-x".
    for (int i = optind; i < argc; ++i)
        if (!operand(argv[i])) return false;
    return true;
}

bool readWholeNumber(const char* text, long long low, long long high, long long& value) {
    const char* end = text + std::strlen(text);
    long long parsed = 0;
    const auto [stop, failure] = std::from_chars(text, end, parsed);
    // For "7x" from_chars stops at the x, short of end; on failure value is left untouched.
    if (failure != std::errc() || stop != end || parsed < low || parsed > high) return false;
    value = parsed;
    return true;
}

bool readNumber(const char* text, double low, double high, double& value) {
    const char* end = text + std::strlen(text);
    double parsed = 0;
    const auto [stop, failure] = std::from_chars(text, end, parsed);
    // Written so that NaN, which compares false with everything, is out of range too.
    if (failure != std::errc() || stop != end || !(parsed >= low && parsed <= high)) return false;
    value = parsed;
    return true;
}

std::string numberRefused(const char* name, bool whole, double low, double high, const char* text) {
    return "option " + inQuotes(name) + " takes " + (whole ? "a whole number" : "a number") +
           " from " + std::to_string(static_cast<long long>(low)) + " to " +
           std::to_string(static_cast<long long>(high)) + ", not " + inQuotes(text);
}

std::string inQuotes(const std::string& text) {
    return "'" + text + "'";
}

int answerOptions(bool read, bool help, const char* program, const char* path,
                  const std::string& error, const char* usage) {
    // A refusal outranks help: if both occur, the error is printed and the status is 2.
    if (read && !help) return -1;
    if (!read) std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    std::fprintf(read ? stdout : stderr, "usage: %s %s\n", path, usage);
    return read ? 0 : 2;
}

bool finishOutput(std::FILE* stream, const char* program) {
    // Text longer than the stream's buffer was partly written while it was printed: a
    // write that failed then left its errno, and fflush finds nothing more to write.
    const int earlier = errno;
    // Cleared so that a failure of fflush itself can be told from the earlier one.
    errno = 0;
    if (std::fflush(stream) == 0 && !std::ferror(stream)) return true;
    const int error = errno ? errno : earlier;
    std::fprintf(stderr, "%s: write error: %s\n", program,
                 error ? std::strerror(error) : "the output failed");
    return false;
}
