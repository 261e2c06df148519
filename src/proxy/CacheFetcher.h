// What the proxy cache asks of its robot: to fetch a missed object for a distribution point.
#ifndef TYXA_PROXY_CACHEFETCHER_H
#define TYXA_PROXY_CACHEFETCHER_H

class DistrPoint;
class ObjId;
class Xaction;

class CacheFetcher {
public:
    virtual ~CacheFetcher();

    // the launched transaction, which writes into dp; null when none could start
    virtual Xaction *fetchForCache(const ObjId &oid, DistrPoint *dp) = 0;
};

#endif
