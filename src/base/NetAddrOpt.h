// A <host>:<port> option; the host text is kept as typed and left unresolved.
#ifndef TYXA_BASE_NETADDROPT_H
#define TYXA_BASE_NETADDROPT_H

#include "base/Opt.h"
#include "xstd/NetAddr.h"

class NetAddrOpt : public Opt {
public:
    NetAddrOpt(OptGrp *aGroup, const String &aDef, const String &aHelp, const NetAddr &aDefVal);

    // split at the first ":"; the port is a whole integer from 0 to 65535
    bool parse(const String &name, const String &value) override;
    std::ostream &report(std::ostream &os) const override;

    const NetAddr &value() const { return theValue; }

protected:
    NetAddr theValue;
};

#endif
