// The kinds of reply a server sends, and their names in the rep_types setting.
#ifndef TYXA_SERVER_SRVREPTYPES_H
#define TYXA_SERVER_SRVREPTYPES_H

#include "xstd/Array.h"
#include "xstd/Global.h"
#include "xstd/String.h"

enum SrvRepType { rptBasic = 0, rpt302Found = 1, rptEnd = 2 };

class SrvRepTypes {
public:
    SrvRepTypes();

    // "Basic", "302 Found"
    const String &name(int rpt) const;
    // by number, as the rep_types selector draws them
    const Array<String> &names() const { return theNames; }

private:
    void add(int idx, const String &name);

    Array<String> theNames;
};

extern Global<SrvRepTypes> TheSrvRepTypes;
static GlobalUse TheSrvRepTypesUse(TheSrvRepTypes);

#endif
