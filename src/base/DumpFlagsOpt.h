// Which message parts to dump: request, reply and error flags of header and body bits.
#ifndef TYXA_BASE_DUMPFLAGSOPT_H
#define TYXA_BASE_DUMPFLAGSOPT_H

#include "base/ListOpt.h"

#include <cstdint>

class DumpFlagsOpt : public ListOpt {
public:
    // the part bits a flag holds; all bits set means every part
    enum { dpHeader = 1, dpBody = 2, dpAll = -1 };

    // nothing dumped
    DumpFlagsOpt(OptGrp *aGroup, const String &aDef, const String &aHelp);

    std::ostream &report(std::ostream &os) const override;

    int32_t any() const { return theAny; }
    int32_t req() const { return theReq; }
    int32_t rep() const { return theRep; }
    int32_t err() const { return theErr; }
    // dump everything
    void reset();

    // the four flags, to put back after a reset
    struct Flags {
        int32_t any, req, rep, err;
    };
    Flags flags() const { return {theAny, theReq, theRep, theErr}; }
    void flags(const Flags &f);

protected:
    // a part by "hdr" or "body", a kind by "req", "rep" or "err"; "All" is every part of each
    bool addItem(const String &item) override;
    void set(int32_t &flag, int32_t part);

    int32_t theAny = 0;
    int32_t theReq = 0;
    int32_t theRep = 0;
    int32_t theErr = 0;
};

#endif
