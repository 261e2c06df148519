/*
 * Forwards drawing, printing and generator changes to an owned nested table, each after asserting
 * that the table is there.
 */
#include "xstd/TblDistrBin.h"

#include "xstd/Assert.h"
#include "xstd/TblDistr.h"

TblDistrBin::TblDistrBin(std::unique_ptr<TblDistr> aDist) : theDist(std::move(aDist)) {}

// Defaulted here, where TblDistr is complete, because unique_ptr must see the full type to delete
// it and the header only declares it.
TblDistrBin::~TblDistrBin() = default;

DistrBinBound TblDistrBin::minBound() const {
    Assert(0);
    return DistrBinBound(0, DistrBinBound::bkClosed);
}

DistrBinBound TblDistrBin::supBound() const {
    Assert(0);
    return DistrBinBound(0, DistrBinBound::bkClosed);
}

double TblDistrBin::trial() {
    Assert(theDist);
    return theDist->trial();
}

std::ostream &TblDistrBin::print(std::ostream &os) const {
    Assert(theDist);
    return theDist->printBins(os);
}

void TblDistrBin::rndGen(RndGen *aGen) {
    Assert(theDist);
    theDist->rndGen(aGen);
}
