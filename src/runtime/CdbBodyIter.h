// A body made of the entries of a content database, from an entry the object chooses,
// round and round until the body is complete.
#ifndef TYXA_RUNTIME_CDBBODYITER_H
#define TYXA_RUNTIME_CDBBODYITER_H

#include "runtime/BodyIter.h"
#include "runtime/InjectIter.h"

#include <memory>

class ContentDbase;

class CdbBodyIter : public BodyIter {
public:
    // the database is shared, not owned; set once
    void cdb(const ContentDbase *aCdb);
    // set once, before start
    void injector(std::unique_ptr<InjectIter> anInjector);

    // the injector must be gone (stop)
    void reset() override;
    void start(IOBuf *aBuf, int32_t aContSize) override;
    // drops the injector
    void stop() override;
    void pour() override;

private:
    const ContentDbase *theCdb = nullptr;
    std::unique_ptr<InjectIter> theInjector;
    int thePos = -1; // the entry that goes next
};

#endif
