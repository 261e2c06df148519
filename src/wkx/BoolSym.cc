/*
 * Implements negation and the two-operand logic of booleans, passing any operator or operand it
 * cannot handle to ExpressionSym.
 */
#include "wkx/BoolSym.h"

#include <ostream>

bool BoolSym::isA(const String &type) const {
    return ExpressionSym::isA(type) || type == "Bool";
}

std::ostream &BoolSym::print(std::ostream &os, const String &) const {
    return os << (theVal ? "true" : "false");
}

// There is no conversion to another class here: the result is a copy or null.
std::unique_ptr<SynSym> BoolSym::dupe(const String &type) const {
    return isA(type) ? std::make_unique<BoolSym>(*this) : nullptr;
}

std::unique_ptr<SynSym> BoolSym::unOper(const String &op) const {
    if (op == "!")
        return std::make_unique<BoolSym>(!theVal);
    return ExpressionSym::unOper(op);
}

std::unique_ptr<SynSym> BoolSym::bnOper(const String &op, const SynSym &arg) const {
    const char *const s = op.cstr();
    // "^" or a doubled character; the first one selects the operation
    const bool spelled = op == "^" || (op.len() == 2 && s[0] == s[1]);
    // Declared outside the conversion because right may point to a converted operand held here.
    std::unique_ptr<SynSym> spare;
    const BoolSym *right = spelled ? View<BoolSym>(arg, "bool", spare) : nullptr;
    if (right) {
        const bool x = right->value();
        // A doubled character such as "++" passes the spelling test but matches no case, so it
        // reaches the base class below.
        switch (s[0]) {
        case '&':
            return std::make_unique<BoolSym>(theVal && x);
        case '^':
            return std::make_unique<BoolSym>(theVal != x);
        case '|':
            return std::make_unique<BoolSym>(theVal || x);
        }
    }
    return ExpressionSym::bnOper(op, arg);
}
