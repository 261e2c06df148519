// The zone generator: forward and reverse zone files pairing names with addresses.
#ifndef TYXA_TOOLS_ZONEGEN_H
#define TYXA_TOOLS_ZONEGEN_H

#include "base/CmdLine.h"
#include "tools/ZonegenOpts.h"
#include "xstd/Array.h"
#include "xstd/String.h"

#include <iosfwd>

// The i-th name of the names range goes with the i-th address of the address
// range. The files are written to the current directory, named after the domain.
class ZoneGen {
public:
    ZoneGen();

    // the exit code: 0, or -1 after a bad argument
    int run(int argc, const char *const argv[]);

    // labels of letters, digits, "-" and "_" joined by single dots: a name that is
    // safe both as a file name here and as zone text
    static bool IsDomainName(const String &text);
    // the dot-separated parts in reverse order: 10.0.1.5 gives 5.1.0.10
    static String ReversedParts(const String &text);

    // the SOA and NS lines that both zone files begin with
    static std::ostream &PrintHeader(std::ostream &os, const String &domain);
    static std::ostream &PrintForward(std::ostream &os, const String &name, const String &addr);
    static std::ostream &PrintReverse(std::ostream &os, const String &name, const String &addr);
    // the name-server configuration that loads both files
    static std::ostream &PrintStanzas(std::ostream &os, const String &domain);

private:
    // the images of a range option's text; false after a message
    static bool Expand(const String &text, const char *kind, Array<String> &images);
    static bool AllDottedAddrs(const String &text, const Array<String> &addrs);
    static bool WriteFile(const String &fileName, const String &text);

    ZonegenOpts theOpts;
    CmdLine theCmdLine;
};

#endif
