// The socket options of an agent: the "Socket" record.
#ifndef TYXA_WKX_SOCKETSYM_H
#define TYXA_WKX_SOCKETSYM_H

#include "wkx/WkxRecSym.h"
#include "xstd/String.h"
#include "xstd/Time.h"

#include <memory>

// Members: nagle (bool, default false), linger_tout (time).
class SocketSym : public WkxRecSym {
public:
    SocketSym();
    SocketSym(const String &aType, std::shared_ptr<WkxRec> aRec);

    // "Socket", besides what a record accepts
    bool isA(const String &type) const override;
    // the same class over a copy of the members
    std::unique_ptr<SynSym> dupe(const String &type) const override;

    // true when set
    bool lingerTout(Time &tout) const;
    // true when set, which the default makes the usual case
    bool nagle(bool &on) const;
};

#endif
