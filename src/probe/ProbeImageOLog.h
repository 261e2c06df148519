// Writes the statistics image: the program log's header and entries without time stamps.
#ifndef TYXA_PROBE_PROBEIMAGEOLOG_H
#define TYXA_PROBE_PROBEIMAGEOLOG_H

#include "runtime/TyxaOLog.h"

#include <string>

class ProbeStatMgr;
class String;

// Without time stamps an image's bytes depend on the statistics alone.
class ProbeImageOLog : public TyxaOLog {
public:
    // the header and the statistics entry, without the trailer that closing adds
    static std::string Image(const ProbeStatMgr &mgr, const String &name);

    void begEntry(int32_t tag) override { OLog::begEntry(tag); }
};

#endif
