// Kinds of object identifiers the robots needed, could not get and generated.
#ifndef TYXA_BASE_OIDGENSTAT_H
#define TYXA_BASE_OIDGENSTAT_H

#include "xstd/String.h"

#include <cstdint>
#include <iosfwd>

class ILog;
class OLog;

// Kinds are indexed by 2 x repeated + public: new private, new public,
// repeated private, repeated public.
class OidGenStat {
public:
    static constexpr int32_t TheKindCount = 4;

    static int32_t Kind(bool repeated, bool isPublic) { return 2 * repeated + isPublic; }

    OidGenStat();

    int32_t need(int32_t kind) const { return theNeed[kind]; }
    int32_t lack(int32_t kind) const { return theLack[kind]; }
    int32_t gen(int32_t kind) const { return theGen[kind]; }

    // needs and generations alternate, a need first
    void recordNeed(bool repeated, bool isPublic);
    void recordGen(bool repeated, bool isPublic);

    OidGenStat &merge(const OidGenStat &s);
    OidGenStat &operator+=(const OidGenStat &s) { return merge(s); }

    void store(OLog &log) const;
    void load(ILog &log);

    std::ostream &report(std::ostream &os, const String &prefix) const;

private:
    int32_t theNeed[TheKindCount];
    int32_t theLack[TheKindCount]; // by the needed kind
    int32_t theGen[TheKindCount];
    bool theNeedRepeated = false;
    bool theNeedPublic = false;
    bool waitForGen = false;
};

#endif
