/*
 * Turns failed reads, thrown exceptions and passed-over lines into messages that carry a path and
 * a line number. The line held in SourceLine has to be current when these are called, since it is
 * printed as it stands or one further. Only the unknown-keyword report changes that state.
 */
#include "model/source_line.h"

#include "app/resources.h"
#include "model/fast/line_reader.h"

#include <cerrno>
#include <new>
#include <typeinfo>

void reportEarlyStop(const SourceLine& source, const LineReader& reader) {
    if (reader.utf16)
        reportLine(source.path, 1,
                   "the file is UTF-16 text, which is not read (ASCII or UTF-8 text is)");
    else if (reader.error == ECANCELED)
        return; // the stop is said by whoever asked for it
    else if (reader.error == ENOMEM)
        reportLine(source.path, source.line + 1, "out of memory; the rest of the file is not read");
    else if (reader.error)
        reportReadError(source.path, source.line + 1, reader.error);
}

void reportEarlyStop(const SourceLine& source, const std::exception& failure) {
    if (dynamic_cast<const std::bad_alloc*>(&failure))
        reportLine(source.path, source.line, "out of memory; the rest of the file is not read");
    else
        reportLine(source.path, source.line, "%s; the rest of the file is not read",
                   failure.what());
}

bool reportSkippedLine(const SourceLine& source, const LineReader& reader) {
    if (reader.skippedLine != reader.lineNumber || reader.skippedLine == 0) return false;
    reportLine(source.path, source.line, "the line is longer than %zu MiB (%llu bytes); skipped",
               kLongestLine >> 20, static_cast<unsigned long long>(reader.skippedLength));
    return true;
}

// Looking the view up first means a repeated keyword builds no string.
void reportUnknownKeyword(SourceLine& source, std::string_view keyword) {
    if (source.unknownKeywords.count(keyword)) return;
    source.unknownKeywords.emplace(keyword);
    reportLine(source.path, source.line,
               "keyword %s is not read; its lines are skipped (said once for this file)",
               quotedToken(keyword).c_str());
}
