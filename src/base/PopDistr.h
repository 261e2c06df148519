// A popularity model: which of n objects a request picks.
#ifndef TYXA_BASE_POPDISTR_H
#define TYXA_BASE_POPDISTR_H

#include <iosfwd>

class RndGen;

class PopDistr {
public:
    PopDistr() = default;
    PopDistr(const PopDistr &) = delete;
    PopDistr &operator=(const PopDistr &) = delete;
    virtual ~PopDistr() = default;

    // an object number from 1 to n (1 when n is 0)
    virtual int choose(RndGen &gen, int n) const = 0;
    virtual std::ostream &print(std::ostream &os) const = 0;
};

inline std::ostream &operator<<(std::ostream &os, const PopDistr &d) {
    return d.print(os);
}

#endif
