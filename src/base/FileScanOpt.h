// Chooses the descriptor-readiness scanner: "select" or "poll".
#ifndef TYXA_BASE_FILESCANOPT_H
#define TYXA_BASE_FILESCANOPT_H

#include "base/Opt.h"

#include <memory>

class FileScanner;

class FileScanOpt : public Opt {
public:
    // the option owns its scanner, the default included
    FileScanOpt(OptGrp *aGroup, const String &aDef, const String &aHelp,
                std::unique_ptr<FileScanner> aDefVal);
    FileScanOpt(const FileScanOpt &) = delete;
    FileScanOpt &operator=(const FileScanOpt &) = delete;
    ~FileScanOpt() override;

    // drops the scanner held first, so a bad value leaves none
    bool parse(const String &name, const String &value) override;
    // the scanner's name, "<none>" without one
    std::ostream &report(std::ostream &os) const override;

    FileScanner *value() const { return theValue.get(); }
    // a new scanner of the chosen kind, for the program to own; null without one
    std::unique_ptr<FileScanner> make() const;

    // a scanner of the kind named "select" or "poll"; null for any other name
    static std::unique_ptr<FileScanner> Make(const String &kind);

protected:
    std::unique_ptr<FileScanner> theValue;
};

#endif
