// What a server's content selection reads from its Server record, without depending on the
// language.
#ifndef TYXA_RUNTIME_SERVERCONTENTCFG_H
#define TYXA_RUNTIME_SERVERCONTENTCFG_H

#include "xstd/Array.h"
#include "xstd/FileLoc.h"
#include "xstd/String.h"

class ContentKindCfg;

// The application implements it over the record; the content records it gives stay
// valid while it lives.
class ServerContentCfg {
public:
    virtual ~ServerContentCfg();

    // where the record is written, for configuration messages
    virtual FileLoc loc() const = 0;
    // the server's name as its record prints it
    virtual String name() const = 0;
    // Appends every content kind with its normalised probability; false when unset or empty.
    virtual bool contents(Array<const ContentKindCfg *> &kinds, Array<double> &probs) const = 0;
    // The kinds of direct_access, else those of contents; false when neither has any.
    // probs is filled only when direct_access itself holds unequal probabilities.
    virtual bool directAccess(Array<const ContentKindCfg *> &kinds, Array<double> &probs) const = 0;
};

#endif
