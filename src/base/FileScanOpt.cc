/*
 * Turns the option's text into a scanner object and keeps that object as the option's value.
 * parse() and make() both go through Make(), so a new scanner kind has to be added there, and the
 * message in parse() lists the names by hand.
 */
#include "base/FileScanOpt.h"

#include "xstd/PollScanner.h"
#include "xstd/SelectScanner.h"

#include <iostream>

FileScanOpt::FileScanOpt(OptGrp *aGroup, const String &aDef, const String &aHelp,
                         std::unique_ptr<FileScanner> aDefVal)
    : Opt(aGroup, aDef, aHelp), theValue(std::move(aDefVal)) {}

// Defined here because the header only declares FileScanner, while deleting it needs the complete
// type.
FileScanOpt::~FileScanOpt() = default;

std::unique_ptr<FileScanner> FileScanOpt::Make(const String &kind) {
    if (kind == "select")
        return std::make_unique<SelectScanner>();
    if (kind == "poll")
        return std::make_unique<PollScanner>();
    return nullptr;
}

std::unique_ptr<FileScanner> FileScanOpt::make() const {
    // The kind is remembered only through the held scanner's name(), which must be a name Make()
    // accepts, or the result is null.
    return theValue ? Make(theValue->name()) : nullptr;
}

bool FileScanOpt::parse(const String &name, const String &value) {
    theValue = Make(value);
    if (theValue)
        return true;
    std::cerr << "unknown file scanner name (use `poll' or `select') for the `" << name
              << "' option; got: " << Shown(value) << std::endl;
    return false;
}

std::ostream &FileScanOpt::report(std::ostream &os) const {
    return theValue ? os << theValue->name() : os << "<none>";
}
