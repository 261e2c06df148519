#include "base/UniqId.h"

#include "base/ILog.h"
#include "base/OLog.h"
#include "xstd/Assert.h"
#include "xstd/Global.h"
#include "xstd/Time.h"
#include "xstd/gadgets.h"

#include <iomanip>
#include <ostream>
#include <sstream>
#include <unistd.h>

int32_t UniqId::TheSpace = 0;
UniqId TheSessionId;
static_assert(IsConstantInitialised<UniqId>());

namespace {

// Two's-complement reading of 32 wrapped bits.
int32_t asInt32(const uint32_t v) {
    // Avoids converting a value above INT32_MAX directly: 0xFFFFFFFF becomes 0x7FFFFFFF +
    // INT32_MIN = -1.
    return v <= INT32_MAX ? static_cast<int32_t>(v)
                          : static_cast<int32_t>(v - 0x80000000u) + INT32_MIN;
}

// Eight lower-case hexadecimal digits at the start of [beg, end) as 32 wrapped bits.
const char *parseHexGroup(const char *beg, const char *end, int32_t &v) {
    constexpr int digits = 8;
    // Checked once here so that the loop can read eight characters without testing end.
    if (end - beg < digits)
        return nullptr;
    uint32_t bits = 0;
    for (const char *p = beg; p < beg + digits; ++p) {
        uint32_t digit;
        if ('0' <= *p && *p <= '9')
            digit = static_cast<uint32_t>(*p - '0');
        else if ('a' <= *p && *p <= 'f')
            digit = static_cast<uint32_t>(*p - 'a' + 10);
        else
            return nullptr;
        bits = bits << 4 | digit;
    }
    v = asInt32(bits);
    return beg + digits;
}

int processId() {
    static const int pid = getpid();
    return pid;
}

} // namespace

UniqId::UniqId(const int32_t aSecs, const int32_t aMix, const int32_t aCnt)
    : theSecs(aSecs), theMix(aMix), theCnt(aCnt) {
    // A positive counter marks a usable identifier and needs positive secs and mix; with a counter
    // of zero or less the other parts are free.
    Assert(aCnt <= 0 || (aSecs > 0 && aMix > 0));
}

UniqId UniqId::Create() {
    if (TheSessionId.theCnt <= 0)
        MakeSession();
    const UniqId id = TheSessionId;
    // after 2^30 identifiers the counter wraps negative and a new session follows
    TheSessionId.theCnt = asInt32(static_cast<uint32_t>(TheSessionId.theCnt) + 2u);
    return id;
}

void UniqId::Space(const int id) {
    // A running session would not pick up a new space, so the space may change only while none is
    // running.
    Assert(TheSessionId.theCnt <= 0);
    Assert(id >= 0);
    TheSpace = id;
}

void UniqId::MakeSession() {
    // With a space, the first session has mix 0 + 1 = 1 and the next one in the same process has
    // 2, so sessions differ while runs repeat.
    if (TheSpace)
        TheSessionId =
            UniqId(TheSpace, asInt32(static_cast<uint32_t>(TheSessionId.theMix) + 1u), 2);
    else
        TheSessionId = TimedSession(Time::Now(), processId());
}

UniqId UniqId::TimedSession(const Time &now, const int pid) {
    const uint32_t sec = static_cast<uint32_t>(now.tv_sec);
    const uint32_t usec = static_cast<uint32_t>(now.tv_usec);
    // The masks clear the sign bit, so neither part is negative. A clock reading of 912345679
    // seconds gives secs 1; pid 70000 leaves 70000 - 65536 = 4464 in the low half of mix.
    int32_t secs = asInt32((sec - 912345678u) & 0x7FFFFFFFu);
    int32_t mix = asInt32((((usec - sec * 15808u) << 16) | (static_cast<uint32_t>(pid) & 0xFFFFu)) &
                          0x7FFFFFFFu);
    // a zero would fail the constructor's assertion
    if (!secs)
        secs = 1;
    if (!mix)
        mix = 1;
    return UniqId(secs, mix, 2);
}

const char *UniqId::Parse(const char *beg, const char *end, UniqId &id) {
    int32_t secs = 0, mix = 0, cnt = 0;
    const char *p = parseHexGroup(beg, end, secs);
    if (p)
        p = skipChar(p, end, '.');
    if (p)
        p = parseHexGroup(p, end, mix);
    if (p)
        p = skipChar(p, end, ':');
    if (p)
        p = parseHexGroup(p, end, cnt);
    // Tests the constructor's rule beforehand, so that bad text gives null instead of a failed
    // assertion.
    if (!p || (cnt > 0 && (secs <= 0 || mix <= 0)))
        return nullptr;
    id = UniqId(secs, mix, cnt);
    return p;
}

int32_t UniqId::hash() const {
    return wrappedAbs((static_cast<uint32_t>(theCnt) ^ static_cast<uint32_t>(theSecs)) +
                      static_cast<uint32_t>(theMix));
}

std::ostream &UniqId::print(std::ostream &os) const {
    const std::ios::fmtflags flags = os.flags();
    const char fill = os.fill();
    // Replaces all flags, so a caller's uppercase or base prefix cannot produce text that Parse
    // refuses. The width applies to one field only and is set again for each group.
    os.flags(std::ios::hex | std::ios::right);
    os << std::setfill('0') << std::setw(8) << static_cast<uint32_t>(theSecs) << '.' << std::setw(8)
       << static_cast<uint32_t>(theMix) << ':' << std::setw(8) << static_cast<uint32_t>(theCnt);
    os.fill(fill);
    os.flags(flags);
    return os;
}

String UniqId::str() const {
    std::ostringstream os;
    print(os);
    return String(os.str().c_str());
}

void UniqId::store(OLog &log) const {
    log.putInt(theSecs);
    log.putInt(theMix);
    log.putInt(theCnt);
}

void UniqId::load(ILog &log) {
    // Reads the fields in the order in which store wrote them.
    theSecs = log.getInt();
    theMix = log.getInt();
    theCnt = log.getInt();
}
