/*
 * Splits an option's text into a distribution kind and its parameters, then builds the
 * distribution from them. A table is loaded from a file, while other kinds get as many parameters
 * as RndDistr::ParamCount asks for, read as numbers, times or sizes by theValType. The option's
 * owner therefore has to set the value type before parse() runs. A failed parse leaves the earlier
 * distribution in place.
 */
#include "base/DistrOpt.h"

#include "base/SizeOpt.h"
#include "xstd/Assert.h"
#include "xstd/LoadTblDistr.h"
#include "xstd/RndDistr.h"
#include "xstd/TblDistr.h"
#include "xstd/Time.h"
#include "xstd/TimeUnit.h"
#include "xstd/gadgets.h"

#include <cmath>
#include <iostream>

DistrOpt::DistrOpt(OptGrp *aGroup, const String &aDef, const String &aHelp, RndDistr *aDefVal)
    : Opt(aGroup, aDef, aHelp), theValue(aDefVal) {}

namespace {

// the head before the first c and the tail after it; false without a c
bool splitAt(const String &text, const char c, String &head, String &tail) {
    const char *const p = text.chr(c);
    if (!p)
        return false;
    // For "norm:3sec,1sec" split at ':', pos is 4: the head is "norm" and the tail starts at 5
    // with "3sec,1sec".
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

    // The closing parenthesis is dropped first, so "exp(13KB)" becomes "exp(13KB" and then splits
    // at '(' into "exp" and "13KB".
    String text = value;
    if (text && text.chr(')'))
        text = text(0, text.len() - 1);

    String kind;
    String params;
    // The colon is tried first, and the parenthesis only when there is no colon.
    if (!text || (!splitAt(text, ':', kind, params) && !splitAt(text, '(', kind, params)))
        return BadValue("distribution value (e.g., `exp(13KB)' or `norm:3sec,1sec' or "
                        "`table:/tmp/t,size') expected for the `",
                        name, value);

    // A negative parameter count marks an unknown kind. Tables are let through because makeDistr()
    // handles them on a path of their own.
    if (kind != "table" && RndDistr::ParamCount(kind) < 0) {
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
        // The whole text has to be a number: anything after it, such as a unit or a further comma,
        // is refused, and so are infinity and NaN.
        const char *end = nullptr;
        return isNum(text.cstr(), v, &end) && !*end && std::isfinite(v);
    }
    if (theValType == "time") {
        Time t;
        if (!ParseTimeValue(text.cstr(), t))
            return false;
        // Times become seconds: 1 s and 500000 us give 1.5.
        v = t.tv_sec + t.tv_usec * 1e-6;
        return true;
    }
    // An unset or unknown value type stops here, as there is no way to read the parameter.
    Assert(theValType == "size");
    int32_t bytes = 0;
    if (!ParseSizeValue(text.cstr(), bytes))
        return false;
    v = bytes;
    return true;
}

// Parameters are split at the first ","; zipf and seq take an integer above 0.
bool DistrOpt::readParams(const String &kind, const String &text, Array<double> &values) const {
    String rest = text;
    // For a kind with two parameters, "3sec,1sec" gives "3sec" on the first pass and leaves
    // "1sec", which the last pass takes whole. A missing comma before the last parameter fails the
    // read.
    for (int left = RndDistr::ParamCount(kind); left > 0; --left) {
        String param = rest;
        String tail;
        if (left > 1) {
            if (!splitAt(rest, ',', param, tail))
                return false;
            rest = tail;
        }
        double v = 0;
        if (RndDistr::IntegerParams(kind)) {
            int n = 0;
            if (!readCount(param, n))
                return false;
            v = n;
        } else if (!readParam(param, v)) {
            return false;
        }
        values.append(v);
    }
    return true;
}

// Distributions draw from a generator of their own made with seed -1, and stay
// owned by no one: options and configurations share them for the whole run.
RndDistr *DistrOpt::makeDistr(const String &kind, const String &params) const {
    if (kind == "table") {
        String fileName;
        String typeName;
        // The type named after the file must equal the option's own, so a "size" table is refused
        // where times are expected. As the split is at the first comma, the file name cannot
        // contain one.
        if (splitAt(params, ',', fileName, typeName) && typeName == theValType)
            return LoadTblDistr(fileName, typeName).release();
        return nullptr;
    }
    Array<double> values;
    return readParams(kind, params, values) ? RndDistr::Make(kind, values).release() : nullptr;
}
