/*
 * Maps a random trial onto 1 to n by taking the remainder plus one.
 */
#include "base/PopUnif.h"

#include "xstd/Rnd.h"

#include <ostream>

int PopUnif::choose(RndGen &gen, const int n) const {
    if (n <= 0)
        return 1;
    return gen.trial() % n + 1;
}

std::ostream &PopUnif::print(std::ostream &os) const {
    return os << "popUnif()";
}
