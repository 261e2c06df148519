// A received reply header: the status line and the reply fields.
#ifndef TYXA_RUNTIME_REPHTTPHDR_H
#define TYXA_RUNTIME_REPHTTPHDR_H

#include "runtime/HttpHdr.h"
#include "runtime/HttpUri.h"

class RepHttpHdr : public HttpHdr {
public:
    // fills TheRepFields once
    static void Configure();

    RepHttpHdr();
    ~RepHttpHdr() override;

    void reset() override;
    void store(OLog &log) const override;

    // false for 1xx, 204 and 304; true for an unknown status too
    bool expectBody() const;
    // Last-Modified, else Date, else now
    Time lmt() const;
    bool isRedirect() const;

    HttpUri theLocation;
    Time theLmt;
    Time theExpires;
    int32_t theStatus = -1;

protected:
    bool parseFirstLine(const char *beg, const char *end) override;
    void parseLocation(const char *beg, const char *end) override;
    void parseLmt(const char *beg, const char *end) override;
    void parseExpires(const char *beg, const char *end) override;
};

#endif
