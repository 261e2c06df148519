// A received request header: the request line with its URI, and the request fields.
#ifndef TYXA_RUNTIME_REQHTTPHDR_H
#define TYXA_RUNTIME_REQHTTPHDR_H

#include "runtime/HttpHdr.h"
#include "runtime/HttpUri.h"
#include "runtime/ObjWorld.h"

class ReqHttpHdr : public HttpHdr {
public:
    // fills TheReqFields once
    static void Configure();
    // Reads the URI at [pos, end), absolute or starting with "/", into uri;
    // gives the position just past it.
    static const char *parseUri(const char *pos, const char *end, HttpUri &uri);

    ReqHttpHdr();
    ~ReqHttpHdr() override;

    void reset() override;
    void store(OLog &log) const override;

    HttpUri theUri;
    Time theIms;
    ObjWorld theLocWorld;
    bool theHealthCheck = false;

protected:
    bool parseFirstLine(const char *beg, const char *end) override;
    void parseHost(const char *beg, const char *end) override;
    void parseIms(const char *beg, const char *end) override;
    void parseLocWorld(const char *beg, const char *end) override;
};

#endif
