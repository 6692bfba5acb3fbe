#pragma once

#include <set>
#include <string>

// Plays a driver that lacks the named entry points, for as long as the object lives:
// the lookup answers null for them and the real lookup for the rest. The entry-point
// table is emptied on the way in and out; run the detection again after creating it.
// For tests and for the capture tool's run without framebuffer objects.
class DriverWithout {
  public:
    explicit DriverWithout(std::set<std::string> names);
    ~DriverWithout();
    DriverWithout(const DriverWithout&) = delete;
    DriverWithout& operator=(const DriverWithout&) = delete;
};
