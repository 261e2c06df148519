// Two header-dump flags: the "Dumper" record, which no program reads.
#ifndef TYXA_WKX_DUMPERSYM_H
#define TYXA_WKX_DUMPERSYM_H

#include "wkx/WkxRecSym.h"
#include "xstd/String.h"

#include <memory>

// Members: req_hdrs (bool), rep_hdrs (bool).
class DumperSym : public WkxRecSym {
public:
    DumperSym();
    DumperSym(const String &aType, std::shared_ptr<WkxRec> aRec);

    // "Dumper", besides what a record accepts
    bool isA(const String &type) const override;
    // the same class over a copy of the members
    std::unique_ptr<SynSym> dupe(const String &type) const override;
};

#endif
