#include "model/source_line.h"

#include "app/resources.h"

#include <cerrno>
#include <new>
#include <typeinfo>

void reportEarlyStop(const SourceLine& source, int readError) {
    if (readError == ENOMEM)
        reportLine(source.path, source.line + 1, "out of memory; the rest of the file is not read");
    else if (readError)
        reportReadError(source.path, source.line + 1, readError);
}

void reportEarlyStop(const SourceLine& source, const std::exception& failure) {
    if (dynamic_cast<const std::bad_alloc*>(&failure))
        reportLine(source.path, source.line, "out of memory; the rest of the file is not read");
    else
        reportLine(source.path, source.line, "%s; the rest of the file is not read",
                   failure.what());
}
