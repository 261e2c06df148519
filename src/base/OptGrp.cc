/*
 * Keeps pointers to the registered options and supplies defaults for groups that take no
 * non-option arguments and have nothing to validate.
 */
#include "base/OptGrp.h"

#include "xstd/Assert.h"

OptGrp::~OptGrp() = default;

std::ostream &OptGrp::printAnonym(std::ostream &os) const {
    return os;
}

bool OptGrp::parseAnonym(const Array<String *> &) {
    return true;
}

bool OptGrp::canParseAnonym() const {
    return false;
}

bool OptGrp::validate() const {
    return true;
}

// Copies pointers, so both arrays refer to the same options.
void OptGrp::share(Array<Opt *> *other) const {
    Assert(other);
    for (int i = 0; i < theOpts.count(); ++i)
        other->append(theOpts[i]);
}

void OptGrp::add(Opt *opt) {
    Assert(opt);
    theOpts.append(opt);
}
