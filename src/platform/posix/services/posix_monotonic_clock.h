#pragma once

#include <time.h>

#include <cstdint>

// Milliseconds of a clock that never goes back, for time limits: a change of the wall clock
// neither cuts a wait short nor makes it endless.
inline std::int64_t MonotonicMilliseconds() {
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}
