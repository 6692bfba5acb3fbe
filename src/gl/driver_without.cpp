/*
 * The missing names sit in a function-local static, stored before glProcLookup is switched to the
 * function that reads them; clearing the table drops pointers found through the previous lookup.
 */
#include "gl/driver_without.h"

#include "gl/gl_extensions.h"
#include "gl/gl_proc_lookup.h"

namespace {

std::set<std::string>& missingProcs() {
    static std::set<std::string> names;
    return names;
}

void* lookupWithoutMissing(const char* name) {
    return missingProcs().count(name) ? nullptr : lookupGlProcByExtensions(name);
}

} // namespace

DriverWithout::DriverWithout(std::set<std::string> names) {
    missingProcs() = std::move(names);
    glProcLookup = lookupWithoutMissing;
    resetEntryPoints();
}

DriverWithout::~DriverWithout() {
    glProcLookup = lookupGlProcByExtensions;
    resetEntryPoints();
}
