// Identifiers that stay distinct across the runs, hosts and processes of a test.
#ifndef TYXA_BASE_UNIQID_H
#define TYXA_BASE_UNIQID_H

#include "xstd/String.h"

#include <cstdint>
#include <iosfwd>

class ILog;
class OLog;
class Time;

class UniqId {
public:
    // Makes the next identifier of this process's session.
    static UniqId Create();
    // Fixes the seconds of the session so that runs repeat their identifiers.
    static void Space(int id);
    // Makes TheSessionId from the configured space or from the clock.
    static void MakeSession();
    // The session that a clock reading and a process identifier give.
    static UniqId TimedSession(const Time &now, int pid);
    // Reads the text that print writes (three groups of eight lower-case hexadecimal digits
    // joined by "." and ":") at the start of [beg, end), never past end. Gives the position
    // after it; null, with id untouched, for any other text or for an identifier that the
    // constructor would refuse.
    static const char *Parse(const char *beg, const char *end, UniqId &id);

    static int32_t TheSpace; // 0 when no space is configured

public:
    UniqId() = default;
    UniqId(int32_t aSecs, int32_t aMix, int32_t aCnt);

    int32_t secs() const { return theSecs; }
    int32_t mix() const { return theMix; }
    int32_t counter() const { return theCnt; }

    // True for an identifier that was made or read (a positive counter).
    explicit operator bool() const { return theCnt > 0; }

    bool operator==(const UniqId &id) const {
        return theSecs == id.theSecs && theMix == id.theMix && theCnt == id.theCnt;
    }
    bool operator!=(const UniqId &id) const { return !(*this == id); }

    void clear() { *this = UniqId(); }

    int32_t hash() const;

    std::ostream &print(std::ostream &os) const;
    String str() const;

    void store(OLog &log) const;
    void load(ILog &log);

private:
    int32_t theSecs = 0;
    int32_t theMix = 0;
    int32_t theCnt = 0;
};

// The process's session; every identifier of the process is a copy of it.
extern UniqId TheSessionId;

inline std::ostream &operator<<(std::ostream &os, const UniqId &id) {
    return id.print(os);
}

#endif
