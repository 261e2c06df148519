#include "base/FileScanOpt.h"

#include "xstd/PollScanner.h"
#include "xstd/SelectScanner.h"

#include <iostream>

FileScanOpt::FileScanOpt(OptGrp *aGroup, const String &aDef, const String &aHelp,
                         std::unique_ptr<FileScanner> aDefVal)
    : Opt(aGroup, aDef, aHelp), theValue(std::move(aDefVal)) {}

FileScanOpt::~FileScanOpt() = default;

bool FileScanOpt::parse(const String &name, const String &value) {
    theValue.reset();
    if (value == "select") {
        theValue = std::make_unique<SelectScanner>();
        return true;
    }
    if (value == "poll") {
        theValue = std::make_unique<PollScanner>();
        return true;
    }
    std::cerr << "unknown file scanner name (use `poll' or `select') for the `" << name
              << "' option; got: " << Shown(value) << std::endl;
    return false;
}

std::ostream &FileScanOpt::report(std::ostream &os) const {
    return theValue ? os << theValue->name() : os << "<none>";
}
