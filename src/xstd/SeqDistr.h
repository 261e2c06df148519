// The "seq" distribution: n, n + 1, n + 2, ... without end.
#ifndef TYXA_XSTD_SEQDISTR_H
#define TYXA_XSTD_SEQDISTR_H

#include "xstd/RndDistr.h"

#include <cstdint>

class SeqDistr : public RndDistr {
public:
    SeqDistr(RndGen *aGen, int32_t aN);
    explicit SeqDistr(int32_t aN) : SeqDistr(nullptr, aN) {}

    const char *pdfName() const override { return "seq"; }
    double trial() override;
    double mean() const override { return -1; }
    double stdDev() const override { return 0; }
    std::ostream &print(std::ostream &os) const override;

private:
    int32_t theN;
    int32_t theCounter; // the last value given
};

#endif
