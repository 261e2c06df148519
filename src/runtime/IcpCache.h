// What the ICP responder asks of a cache: whether it holds an object.
#ifndef TYXA_RUNTIME_ICPCACHE_H
#define TYXA_RUNTIME_ICPCACHE_H

class ObjId;

class IcpCache {
public:
    virtual ~IcpCache();

    virtual bool cached(const ObjId &oid) const = 0;
};

#endif
