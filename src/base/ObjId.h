// Names one object of the generated URL space and describes the request made for it.
#ifndef TYXA_BASE_OBJID_H
#define TYXA_BASE_OBJID_H

#include "base/UniqId.h"

#include <cstdint>
#include <iosfwd>

class OLog;

class ObjId {
public:
    const UniqId &world() const { return theWorld; }
    int32_t viserv() const { return theViserv; }
    int32_t type() const { return theType; }
    int32_t name() const { return theName; }
    int32_t target() const { return theTarget; }

    void world(const UniqId &aWorld) { theWorld = aWorld; }
    void viserv(const int32_t aViserv) { theViserv = aViserv; }
    void type(const int32_t aType) { theType = aType; }
    void name(const int32_t aName) { theName = aName; }
    void target(const int32_t aTarget) { theTarget = aTarget; }

    bool rpt() const { return isSet(fRpt); }
    bool foreign() const { return isSet(fForeign); }
    bool chb() const { return isSet(fChb); }
    bool hit() const { return isSet(fHit); }
    bool ims() const { return isSet(fIms); }
    bool reload() const { return isSet(fReload); }
    bool hot() const { return isSet(fHot); }
    bool rediredReq() const { return isSet(fRediredReq); }
    bool repToRedir() const { return isSet(fRepToRedir); }

    void rpt(const bool on) { set(fRpt, on); }
    void foreign(const bool on) { set(fForeign, on); }
    void chb(const bool on) { set(fChb, on); }
    void hit(const bool on) { set(fHit, on); }
    void ims(const bool on) { set(fIms, on); }
    void reload(const bool on) { set(fReload, on); }
    void hot(const bool on) { set(fHot, on); }
    void rediredReq(const bool on) { set(fRediredReq, on); }
    void repToRedir(const bool on) { set(fRepToRedir, on); }

    void clear() { *this = ObjId(); }

    // asked for plainly: no ims, reload or redirection
    bool basic() const { return !special(); }

    int32_t hash() const;
    // Whether the world's counter is odd; the world must be a made one.
    bool oddWorldCnt() const;
    // A cachable object asked for plainly and not served as a hit.
    bool basicCachableMiss() const;

    std::ostream &printFlags(std::ostream &os) const;

    void store(OLog &log) const;

private:
    enum Flag : int32_t {
        fRpt = 0x001,
        fForeign = 0x002,
        fChb = 0x004,
        fHit = 0x008,
        fIms = 0x010,
        fReload = 0x020,
        fHot = 0x040,
        fRediredReq = 0x080,
        fRepToRedir = 0x100
    };

    bool isSet(const Flag f) const { return (theFlags & f) != 0; }
    void set(const Flag f, const bool on) { theFlags = on ? (theFlags | f) : (theFlags & ~f); }
    // the request deviates from a plain fetch
    bool special() const { return (theFlags & (fIms | fReload | fRediredReq | fRepToRedir)) != 0; }

    UniqId theWorld;
    int32_t theViserv = -1;
    int32_t theType = -1;
    int32_t theName = -1;
    int32_t theTarget = -1;
    int32_t theFlags = 0;
};

#endif
