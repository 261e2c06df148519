// Reads a distribution table file into a made table distribution.
#ifndef TYXA_XSTD_LOADTBLDISTR_H
#define TYXA_XSTD_LOADTBLDISTR_H

#include <memory>

class String;
class TblDistr;

// The header must name typeName followed by "_distr" (as in "size_distr replySizes = {").
// Progress and every error go to the error stream; after an error the result is null.
std::unique_ptr<TblDistr> LoadTblDistr(const String &fileName, const String &typeName);

#endif
