// The farm of server transactions: hands out reset objects of the kind X.
#ifndef TYXA_SERVER_SRVXACTFARM_H
#define TYXA_SERVER_SRVXACTFARM_H

#include "base/Farm.h"
#include "server/SrvXact.h"

// The proxy plugs its own kind in as X.
template <class X = SrvXact> class SrvXactFarm : public Farm<SrvXact> {
public:
    ~SrvXactFarm() override { this->clear(); }

protected:
    SrvXact *newObject() override { return new X(); }
    SrvXact *prepare(SrvXact *x) override {
        x->reset();
        return x;
    }
    void deleteObject(SrvXact *x) override { delete x; }
};

#endif
