// A table-distribution bin that draws from a nested table: the bins too unlikely for its parent.
#ifndef TYXA_XSTD_TBLDISTRBIN_H
#define TYXA_XSTD_TBLDISTRBIN_H

#include "xstd/DistrBin.h"

#include <memory>

class RndGen;
class TblDistr;

class TblDistrBin : public DistrBin {
public:
    explicit TblDistrBin(std::unique_ptr<TblDistr> aDist);
    ~TblDistrBin() override;

    // A nested table has no bounds of its own; asking is a programming error.
    DistrBinBound minBound() const override;
    DistrBinBound supBound() const override;
    double trial() override;
    // Prints every bin of the nested table.
    std::ostream &print(std::ostream &os) const override;
    bool bounded() const override { return false; }
    virtual void rndGen(RndGen *aGen);

    TblDistr *dist() const { return theDist.get(); }

private:
    std::unique_ptr<TblDistr> theDist;
};

#endif
