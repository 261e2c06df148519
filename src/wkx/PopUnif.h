// The uniform popularity model: every object is equally likely.
#ifndef TYXA_WKX_POPUNIF_H
#define TYXA_WKX_POPUNIF_H

#include "wkx/PopDistr.h"

class PopUnif : public PopDistr {
public:
    int choose(RndGen &gen, int n) const override;
    // "popUnif()"
    std::ostream &print(std::ostream &os) const override;
};

#endif
