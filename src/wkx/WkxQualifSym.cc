#include "wkx/WkxQualifSym.h"

#include "wkx/DistrSym.h"
#include "xstd/Assert.h"
#include "xstd/cfgMessage.h"

#include <ostream>

bool QualifSym::isA(const String &type) const {
    return ExpressionSym::isA(type) || type == "Qualif";
}

std::ostream &QualifSym::print(std::ostream &os, const String &) const {
    switch (theKind) {
    case qfLmt:
        return os << "lmt";
    case qfNow:
        return os << "now";
    case qfNmt:
        return os << "nmt";
    case qfNone:
        break;
    }
    return os;
}

std::unique_ptr<SynSym> QualifSym::dupe(const String &type) const {
    return isA(type) ? std::make_unique<QualifSym>(*this) : nullptr;
}

std::unique_ptr<SynSym> QualifSym::bnOper(const String &op, const SynSym &arg) const {
    if (op != "+")
        return ExpressionSym::bnOper(op, arg);
    Assert(theKind != qfNone);

    std::unique_ptr<SynSym> copy = arg.clone("time_distr");
    DistrSym *const distr = copy ? &symAs<DistrSym>(*copy, "time_distr") : nullptr;
    if (!distr) {
        cfgMessage(arg.loc()) << "`time_distr' expected after a qualifier; got `" << arg.type()
                              << "'";
        cfgExit();
    }
    distr->setQualif(this, op);
    return copy;
}
