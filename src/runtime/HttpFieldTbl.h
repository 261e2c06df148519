// The header fields one class of HTTP header recognises, each with the handler of its value.
#ifndef TYXA_RUNTIME_HTTPFIELDTBL_H
#define TYXA_RUNTIME_HTTPFIELDTBL_H

#include "runtime/StrIdentifier.h"
#include "xstd/Global.h"

#include <vector>

class HttpHdr;

class HttpFieldTbl {
public:
    // reads the value [beg, end) of one field line into the header
    using Handler = void (HttpHdr::*)(const char *beg, const char *end);

    // registers the name (with its colon) and gives its id
    int add(const String &name, Handler handler);

    const StrIdentifier &names() const { return theNames; }
    bool empty() const { return theNames.count() == 0; }
    Handler handler(int id) const { return theHandlers[id]; }
    // no field can be added after this
    void lock() { theNames.lock(); }

private:
    StrIdentifier theNames;
    std::vector<Handler> theHandlers = std::vector<Handler>(1); // by id; slot 0 unused
};

extern Global<HttpFieldTbl> TheReqFields;
static GlobalUse TheReqFieldsUse(TheReqFields);
extern Global<HttpFieldTbl> TheRepFields;
static GlobalUse TheRepFieldsUse(TheRepFields);

#endif
