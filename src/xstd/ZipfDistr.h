// The "zipf" distribution: log-uniform integers from 1 to n.
#ifndef TYXA_XSTD_ZIPFDISTR_H
#define TYXA_XSTD_ZIPFDISTR_H

#include "xstd/RndDistr.h"

#include <cstdint>

class ZipfDistr : public RndDistr {
public:
    // For callers that read n from user text: false when 1 .. n holds no integer.
    static bool ValidParams(int32_t aN);

    ZipfDistr(RndGen *aGen, int32_t aN);
    explicit ZipfDistr(int32_t aN) : ZipfDistr(nullptr, aN) {}

    const char *pdfName() const override { return "zipf"; }
    double trial() override;
    double mean() const override { return -1; }
    double stdDev() const override { return 0; }
    std::ostream &print(std::ostream &os) const override;

private:
    int32_t theN;
};

#endif
