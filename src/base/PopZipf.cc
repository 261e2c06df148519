#include "base/PopZipf.h"

#include "xstd/Assert.h"
#include "xstd/Rnd.h"

#include <cmath>
#include <ostream>

bool PopZipf::ValidAlpha(const double alpha) {
    return std::isfinite(alpha) && alpha > 0;
}

PopZipf::PopZipf(const double anAlpha) : theAlpha(anAlpha) {
    Assert(ValidAlpha(theAlpha));
}

int PopZipf::choose(RndGen &gen, const int n) const {
    const double u = gen.unitTrial();
    const double top = n + 1.0;
    const double k = std::trunc(std::pow(top, std::pow(u, theAlpha)));
    const double pick = top - k;
    // u ^ alpha rounds to 1 for a tiny alpha, and n may be 0: stay in 1 .. n
    if (pick < 1)
        return 1;
    return pick > n ? n : static_cast<int>(pick);
}

std::ostream &PopZipf::print(std::ostream &os) const {
    return os << "popZipf(" << theAlpha << ")";
}
