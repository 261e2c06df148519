// What an object that asks the DNS client to resolve names is told back.
#ifndef TYXA_RUNTIME_DNSUSER_H
#define TYXA_RUNTIME_DNSUSER_H

class NetAddr;

class DnsUser {
public:
    virtual ~DnsUser();

    // the answer to a lookup: the address with the name's port, unset on failure
    virtual void noteDnsDone(const NetAddr &addr, void *reason) = 0;
};

#endif
