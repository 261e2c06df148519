// Host lists given as address ranges on a command line, such as 10.0.1-2.1-250:80.
#ifndef TYXA_WKX_HOSTRANGES_H
#define TYXA_WKX_HOSTRANGES_H

#include "xstd/Array.h"
#include "xstd/NetAddr.h"
#include "xstd/String.h"

class StrArrOpt;

// whether a range may give host names, or numeric addresses only
enum class HostNames { allowed, refused };

// Appends every address of each item's range, items in their order. False at the first
// item that is malformed, or that gives a name where names are refused; badItem is it.
bool ExpandHostRanges(const StrArrOpt &items, HostNames names, Array<NetAddr> &addrs,
                      String &badItem);

#endif
