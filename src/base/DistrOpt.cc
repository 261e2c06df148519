#include "base/DistrOpt.h"

#include "base/SizeOpt.h"
#include "xstd/Assert.h"
#include "xstd/ConstDistr.h"
#include "xstd/ExpDistr.h"
#include "xstd/LoadTblDistr.h"
#include "xstd/LognDistr.h"
#include "xstd/NormDistr.h"
#include "xstd/SeqDistr.h"
#include "xstd/TblDistr.h"
#include "xstd/Time.h"
#include "xstd/TimeUnit.h"
#include "xstd/UnifDistr.h"
#include "xstd/ZipfDistr.h"
#include "xstd/gadgets.h"

#include <cmath>
#include <iostream>
#include <memory>

DistrOpt::DistrOpt(OptGrp *aGroup, const String &aDef, const String &aHelp, RndDistr *aDefVal)
    : Opt(aGroup, aDef, aHelp), theValue(aDefVal) {}

namespace {

// the head before the first c and the tail after it; false without a c
bool splitAt(const String &text, const char c, String &head, String &tail) {
    const char *const p = text.chr(c);
    if (!p)
        return false;
    const int pos = static_cast<int>(p - text.cstr());
    head = text(0, pos);
    tail = text(pos + 1, text.len());
    return true;
}

// An integer above 0; text after its digits is ignored.
bool readCount(const String &text, int &n) {
    return isInt(text.cstr(), n) && n > 0;
}

} // namespace

bool DistrOpt::parse(const String &name, const String &value) {
    if (value == "none") {
        theValue = nullptr;
        return true;
    }

    String text = value;
    if (text && text.chr(')'))
        text = text(0, text.len() - 1);

    String kind;
    String params;
    if (!text || (!splitAt(text, ':', kind, params) && !splitAt(text, '(', kind, params)))
        return BadValue("distribution value (e.g., `exp(13KB)' or `norm:3sec,1sec' or "
                        "`table:/tmp/t,size') expected for the `",
                        name, value);

    if (kind != "unif" && kind != "exp" && kind != "norm" && kind != "logn" && kind != "const" &&
        kind != "zipf" && kind != "seq" && kind != "table") {
        std::cerr << "unknown distribution `" << kind << "' for the `" << name << "` option; got `"
                  << value << '\'' << std::endl;
        return false;
    }

    RndDistr *const distr = makeDistr(kind, params);
    if (!distr) {
        std::cerr << "bad parameters for `" << kind << "' distribution in the `" << name
                  << "` option; got `" << params << '\'' << std::endl;
        return false;
    }
    theValue = distr;
    return true;
}

std::ostream &DistrOpt::report(std::ostream &os) const {
    return theValue ? theValue->print(os) : os << "<none>";
}

bool DistrOpt::readParam(const String &text, double &v) const {
    if (theValType == "num") {
        const char *end = nullptr;
        return isNum(text.cstr(), v, &end) && !*end && std::isfinite(v);
    }
    if (theValType == "time") {
        Time t;
        if (!ParseTimeValue(text.cstr(), t))
            return false;
        v = t.tv_sec + t.tv_usec * 1e-6;
        return true;
    }
    Assert(theValType == "size");
    int32_t bytes = 0;
    if (!ParseSizeValue(text.cstr(), bytes))
        return false;
    v = bytes;
    return true;
}

bool DistrOpt::readParams(const String &text, double &a, double &b) const {
    String first;
    String second;
    return splitAt(text, ',', first, second) && readParam(first, a) && readParam(second, b);
}

// Distributions draw from a generator of their own made with seed -1, and stay
// owned by no one: options and configurations share them for the whole run.
RndDistr *DistrOpt::makeDistr(const String &kind, const String &params) const {
    double a = 0;
    double b = 0;
    int n = 0;
    if (kind == "unif") {
        if (readParams(params, a, b) && UnifDistr::ValidParams(a, b))
            return std::make_unique<UnifDistr>(nullptr, a, b).release();
    } else if (kind == "exp") {
        if (readParam(params, a) && ExpDistr::ValidParams(a))
            return std::make_unique<ExpDistr>(nullptr, a).release();
    } else if (kind == "norm") {
        if (readParams(params, a, b) && NormDistr::ValidParams(a, b))
            return std::make_unique<NormDistr>(nullptr, a, b).release();
    } else if (kind == "logn") {
        if (readParams(params, a, b) && LognDistr::ValidParams(a, b))
            return LognDistr::ViaMean(nullptr, a, b).release();
    } else if (kind == "const") {
        if (readParam(params, a) && ConstDistr::ValidParams(a))
            return std::make_unique<ConstDistr>(nullptr, a).release();
    } else if (kind == "zipf") {
        if (readCount(params, n) && ZipfDistr::ValidParams(n))
            return std::make_unique<ZipfDistr>(nullptr, n).release();
    } else if (kind == "seq") {
        if (readCount(params, n))
            return std::make_unique<SeqDistr>(nullptr, n).release();
    } else if (kind == "table") {
        String fileName;
        String typeName;
        if (splitAt(params, ',', fileName, typeName) && typeName == theValType)
            return LoadTblDistr(fileName, typeName).release();
    }
    return nullptr;
}
