#pragma once

#include <set>
#include <string>

// Plays a driver that lacks the named entry points, for as long as the object lives:
// the lookup answers null for them and the real lookup for the rest. The entry-point
// table is emptied on the way in and out; run the detection again after creating it.
class DriverWithout {
  public:
    explicit DriverWithout(std::set<std::string> names);
    ~DriverWithout();
    DriverWithout(const DriverWithout&) = delete;
    DriverWithout& operator=(const DriverWithout&) = delete;
};

// glutSolidSphere draws from client arrays, which a buffer left bound by an earlier
// test's models would turn into offsets. Looked up directly because the entry-point
// table may have been emptied for the next test's driver.
void unbindArrayBuffer();
