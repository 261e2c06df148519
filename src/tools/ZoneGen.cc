#include "tools/ZoneGen.h"

#include "wkx/WkxNetAddrRange.h"
#include "xstd/Error.h"
#include "xstd/FileLoc.h"
#include "xstd/gadgets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <sstream>

ZoneGen::ZoneGen() {
    Array<OptGrp *> groups;
    groups.append(&theOpts);
    theCmdLine.configure(groups);
}

int ZoneGen::run(const int argc, const char *const argv[]) {
    configureStream(std::cout, 2);
    configureStream(std::cerr, 2);
    configureStream(std::clog, 2);

    if (!theCmdLine.parse(argc, argv) || !theOpts.validate())
        return -1;
    theCmdLine.substUniques();

    const String &domain = theOpts.domain.value();
    if (!IsDomainName(domain)) {
        std::cerr << SrcLoc() << "malformed domain: `" << domain << "'" << std::endl;
        return -1;
    }

    Array<String> addrs;
    Array<String> names;
    if (!Expand(theOpts.addrs.value(), "address", addrs) ||
        !Expand(theOpts.names.value(), "name", names))
        return -1;
    // checked before anything is written, so a mistake leaves no half-made zone
    if (addrs.count() != names.count()) {
        std::cerr << SrcLoc() << "address and name ranges differ in length: " << addrs.count()
                  << " addresses, " << names.count() << " names" << std::endl;
        return -1;
    }
    if (!AllDottedAddrs(theOpts.addrs.value(), addrs))
        return -1;

    std::ostringstream forward;
    std::ostringstream reverse;
    PrintHeader(forward, domain);
    PrintHeader(reverse, domain);
    for (int i = 0; i < addrs.count(); ++i) {
        PrintForward(forward, names[i], addrs[i]);
        PrintReverse(reverse, names[i], addrs[i]);
    }
    if (!WriteFile(domain, Stream2String(forward)) ||
        !WriteFile(domain + ".rev", Stream2String(reverse)))
        return -1;

    PrintStanzas(std::cout, domain);
    if (!std::cout.flush()) {
        const Error err = Error::Last();
        std::cerr << SrcLoc() << "cannot write standard output: " << err << std::endl;
        return -1;
    }
    return 0;
}

// labelStart is true while the current label has no character yet. "a.b" passes; in "a..b" the
// second dot finds an empty label and is refused. Slashes, spaces and quotes are refused as well.
bool ZoneGen::IsDomainName(const String &text) {
    bool labelStart = true;
    for (const char *c = text.cstr(); c && *c; ++c) {
        if (*c == '.') {
            if (labelStart)
                return false;
            labelStart = true;
            continue;
        }
        const bool allowed = ('0' <= *c && *c <= '9') || ('a' <= *c && *c <= 'z') ||
                             ('A' <= *c && *c <= 'Z') || *c == '-' || *c == '_';
        if (!allowed)
            return false;
        labelStart = false;
    }
    // also refuses an empty text and a trailing dot
    return !labelStart;
}

// Walks from the end to the start, copying one part at a time. For "192.168" it appends "168",
// then a dot, then "192". An empty text gives an empty result.
String ZoneGen::ReversedParts(const String &text) {
    String reversed;
    const char *const beg = text.cstr();
    const char *end = beg + text.len();
    while (true) {
        const char *dot = end;
        while (dot > beg && dot[-1] != '.')
            --dot;
        reversed.append(dot, static_cast<int>(end - dot));
        if (dot == beg)
            break;
        reversed += '.';
        // Steps over the dot itself, so the next part ends just before it.
        end = dot - 1;
    }
    return reversed;
}

// The names end in a dot to make them absolute; without it a name server would append the zone's
// own name to them.
std::ostream &ZoneGen::PrintHeader(std::ostream &os, const String &domain) {
    return os << "@ IN SOA " << domain << "."
              << " root." << domain << "."
              << " (" << '\n'
              << "\t 20000833;  Serial" << '\n'
              << "\t 10800   ; Refresh" << '\n'
              << "\t 1801    ; Retry" << '\n'
              << "\t 3600000 ; Expire" << '\n'
              << "\t 259200  ; Minimum" << '\n'
              << ")" << '\n'
              << '\n'
              << "  NS " << domain << "." << '\n'
              << '\n';
}

std::ostream &ZoneGen::PrintForward(std::ostream &os, const String &name, const String &addr) {
    return os << name << "."
              << " IN A " << addr << '\n';
}

std::ostream &ZoneGen::PrintReverse(std::ostream &os, const String &name, const String &addr) {
    return os << ReversedParts(addr) << ".IN-ADDR.ARPA."
              << " IN PTR " << name << "." << '\n';
}

// The file entries point into a "master" directory, while run() writes to the current one, so the
// files have to be placed there before a name server can load them.
std::ostream &ZoneGen::PrintStanzas(std::ostream &os, const String &domain) {
    // the reverse zone is always that of 192.168, whatever the addresses
    return os << "# zone descriptions for in named.conf: " << '\n'
              << "zone \"" << ReversedParts("192.168") << ".IN-ADDR.ARPA\" {" << '\n'
              << "\ttype master;" << '\n'
              << "\tfile \"master/" << domain << ".rev\";" << '\n'
              << "};" << '\n'
              << '\n'
              << "zone \"" << domain << "\" {" << '\n'
              << "\ttype master;" << '\n'
              << "\tfile \"master/" << domain << "\";" << '\n'
              << "};" << '\n'
              << '\n';
}

bool ZoneGen::Expand(const String &text, const char *const kind, Array<String> &images) {
    WkxNetAddrRange range;
    if (!range.parse(text)) {
        std::cerr << SrcLoc() << "malformed " << kind << " range: `" << text << "'" << std::endl;
        return false;
    }
    if (!range.toStrings(images)) {
        std::cerr << SrcLoc() << kind << " range is too large: `" << text << "' (more than "
                  << WkxNetAddrRange::TheExpansionLimit << " items)" << std::endl;
        return false;
    }
    return true;
}

bool ZoneGen::AllDottedAddrs(const String &text, const Array<String> &addrs) {
    for (int i = 0; i < addrs.count(); ++i) {
        in_addr addr;
        if (inet_pton(AF_INET, addrs[i].cstr(), &addr) != 1) {
            std::cerr << SrcLoc() << "not an IPv4 address: `" << addrs[i] << "' in address range `"
                      << text << "'" << std::endl;
            return false;
        }
    }
    return true;
}

bool ZoneGen::WriteFile(const String &fileName, const String &text) {
    const int fd = ::open(fileName.cstr(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool ok = fd >= 0;
    const char *pos = text.cstr();
    const char *const end = pos + text.len();
    while (ok && pos < end) {
        const ssize_t n = ::write(fd, pos, static_cast<size_t>(end - pos));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            pos += n;
    }
    Error err = Error::Last();
    if (fd >= 0 && ::close(fd) != 0 && ok) {
        ok = false;
        err = Error::Last();
    }
    if (!ok) {
        std::cerr << SrcLoc() << "cannot write `" << fileName << "': " << err << std::endl;
    }
    return ok;
}
