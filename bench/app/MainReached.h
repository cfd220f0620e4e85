#pragma once

#include <cstdio>
#include <ctime>

// Writes the monotonic clock at the top of main(), so that the driver can tell the time spent
// loading and linking the program from the rest of its start.
inline void reportMainReached()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("main reached %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
}
