// The socket settings an agent applies to each of its connections.
#ifndef TYXA_XSTD_SOCKOPT_H
#define TYXA_XSTD_SOCKOPT_H

#include "xstd/Time.h"

#include <cstdint>

class SockOpt {
public:
    Time lingerTout;   // unset: the platform's default
    int32_t nagle = 0; // above 0 on, below 0 off, 0 the platform's default
};

#endif
