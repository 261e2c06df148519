// The uniform popularity model: every object is equally likely.
#ifndef TYXA_BASE_POPUNIF_H
#define TYXA_BASE_POPUNIF_H

#include "base/PopDistr.h"

class PopUnif : public PopDistr {
public:
    int choose(RndGen &gen, int n) const override;
    // "popUnif()"
    std::ostream &print(std::ostream &os) const override;
};

#endif
