#pragma once

#include <map>
#include <string>

// Counts the GL state queries (the glGet functions, glIsEnabled, glGetError) that the
// code linked into the test program makes while it is alive, by function. A program
// links quorvel_gl_query_count for it, which routes those functions through the counter.
class GlQueryCount {
  public:
    GlQueryCount();
    ~GlQueryCount();
    GlQueryCount(const GlQueryCount&) = delete;
    GlQueryCount& operator=(const GlQueryCount&) = delete;

    // The calls so far, by function name; functions not called are left out.
    const std::map<std::string, int>& calls() const { return counted; }

  private:
    std::map<std::string, int> counted;
};
