// One use of a process-wide object, held for as long as this lives.
#ifndef TYXA_XSTD_GLOBALUSE_H
#define TYXA_XSTD_GLOBALUSE_H

#include "xstd/GlobalLife.h"

// A static instance in the header that declares a global makes every source file
// that includes the header hold a use of it: the global is built before the first
// static object of those files and destroyed after the last. An object whose
// destructor needs a global holds a use of it as a member.
class GlobalUse {
public:
    explicit GlobalUse(GlobalLife &aLife) : theLife(aLife) { theLife.use(); }
    ~GlobalUse() { theLife.release(); }

    GlobalUse(const GlobalUse &) = delete;
    GlobalUse &operator=(const GlobalUse &) = delete;

private:
    GlobalLife &theLife;
};

#endif
