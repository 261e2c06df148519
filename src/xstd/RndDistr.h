// Base of the random distributions: one sample at a time from a shared generator.
#ifndef TYXA_XSTD_RNDDISTR_H
#define TYXA_XSTD_RNDDISTR_H

#include "xstd/Array.h"

#include <iosfwd>
#include <memory>

class RndGen;
class String;

class RndDistr {
public:
    // The parameter count of a kind that Make builds ("const", "unif", "exp", "norm",
    // "logn", "zipf", "seq"); -1 for any other name, tables included.
    static int ParamCount(const String &kind);
    // whether the kind's parameters are integers (zipf, seq)
    static bool IntegerParams(const String &kind);
    // The distribution of a kind from its ParamCount parameters ("logn" takes the mean
    // and deviation of its values), drawing from a generator of its own. Null when the
    // parameters fit no distribution of that kind.
    static std::unique_ptr<RndDistr> Make(const String &kind, const Array<double> &params);

    // Without a generator the distribution makes its own, seeded on first use.
    explicit RndDistr(RndGen *aGen);
    RndDistr(const RndDistr &) = delete;
    RndDistr &operator=(const RndDistr &) = delete;
    virtual ~RndDistr();

    virtual const char *pdfName() const = 0;
    // The new generator is not owned; it must outlive the distribution.
    virtual void rndGen(RndGen *aGen);
    virtual double trial() = 0;
    // One trial from gen, then back to the generator it had: for distributions that
    // several owners share, each drawing from a generator of its own.
    double trialWith(RndGen &gen);
    // -1 and 0 mean "not known".
    virtual double mean() const = 0;
    virtual double stdDev() const = 0;
    virtual std::ostream &print(std::ostream &os) const;

    RndGen *gen() const { return theGen; }

protected:
    // A uniform value in (0, 1).
    double unitTrial();
    // An approximately normal value: the sum of twelve uniform values, shifted and scaled.
    double normalTrial(double mean, double dev);

    RndGen *theGen;

private:
    std::unique_ptr<RndGen> theOwnGen; // made when no generator was given
};

inline std::ostream &operator<<(std::ostream &os, const RndDistr &d) {
    return d.print(os);
}

#endif
