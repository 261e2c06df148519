// A URL as parsed from a message: the object it names, its host and where its path lies.
#ifndef TYXA_RUNTIME_HTTPURI_H
#define TYXA_RUNTIME_HTTPURI_H

#include "base/ObjId.h"
#include "xstd/NetAddr.h"

class HttpUri {
public:
    void reset() { *this = HttpUri(); }

    ObjId theOid;                     // foreign when the path lacks its world, type or name
    NetAddr theHost;                  // from an absolute URL or the Host field
    const char *thePathBuf = nullptr; // inside the parsed buffer
    int thePathLen = 0;
};

#endif
