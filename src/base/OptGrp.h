// Base of every option group: its options in registration order, and its checks.
#ifndef TYXA_BASE_OPTGRP_H
#define TYXA_BASE_OPTGRP_H

#include "xstd/Array.h"

#include <iosfwd>

class Opt;
class String;

// Options register themselves from their constructors, so a group must be built
// before its options (options as members of the group object do that).
class OptGrp {
public:
    OptGrp() = default;
    OptGrp(const OptGrp &) = delete;
    OptGrp &operator=(const OptGrp &) = delete;
    virtual ~OptGrp();

    // the usage text of the non-option arguments
    virtual std::ostream &printAnonym(std::ostream &os) const;
    // the non-option arguments, in order (possibly none)
    virtual bool parseAnonym(const Array<String *> &args);
    virtual bool canParseAnonym() const;
    virtual bool validate() const;

    // appends this group's options to another option array
    void share(Array<Opt *> *other) const;

    // called by the Opt constructor
    void add(Opt *opt);
    const Array<Opt *> &opts() const { return theOpts; }

protected:
    Array<Opt *> theOpts;
};

#endif
