// Conversions and messages shared by the reductions and the built-ins.
#ifndef TYXA_WKX_SEMXHELPERS_H
#define TYXA_WKX_SEMXHELPERS_H

#include "wkx/NumSym.h"
#include "wkx/SynSym.h"
#include "wkx/TimeSym.h"
#include "wkx/WkxSemx.h"
#include "xstd/FileLoc.h"
#include "xstd/Time.h"
#include "xstd/cfgMessage.h"

#include <memory>

[[noreturn]] inline void semxFail(const FileLoc &loc, const char *text) {
    cfgMessage(loc) << text;
    cfgExit();
}

// sym converted to type, viewed as T; conversions keep the class of the type
template <class T>
const T &semxConverted(const SynSym &sym, const char *type, std::unique_ptr<SynSym> &holder) {
    holder = WkxSemx::cast(sym, type);
    return symAs<T>(*holder, type);
}

inline double semxFloat(const SynSym &sym) {
    std::unique_ptr<SynSym> holder;
    return semxConverted<NumSym>(sym, "float", holder).value();
}

inline Time semxTime(const SynSym &sym) {
    std::unique_ptr<SynSym> holder;
    return semxConverted<TimeSym>(sym, "time", holder).value();
}

#endif
