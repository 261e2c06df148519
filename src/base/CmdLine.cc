#include "base/CmdLine.h"

#include "base/Opt.h"
#include "base/OptGrp.h"
#include "xstd/Assert.h"

#include <cctype>
#include <iostream>
#include <strings.h>

CmdLine::CmdLine() : theProgName("?") {}

CmdLine::~CmdLine() = default;

void CmdLine::configure(const Array<OptGrp *> &groups) {
    for (int g = 0; g < groups.count(); ++g) {
        OptGrp *const group = groups[g];
        Assert(group);
        if (group->canParseAnonym()) {
            // One group at most may take the anonymous arguments, because parse() hands all that
            // is left over to a single group.
            Assert(!theAnonymParser);
            theAnonymParser = group;
        }
        const Array<Opt *> &opts = group->opts();
        for (int i = 0; i < opts.count(); ++i) {
            opts[i]->cmdLine(this);
            theOpts.append(opts[i]);
        }
    }
}

static const char *skipDashes(const char *s) {
    while (*s == '-')
        ++s;
    return s;
}

bool CmdLine::NameMatches(const String &optName, const char *arg) {
    if (!arg || !optName)
        return false;
    const char *const a = skipDashes(arg);
    return *a && strcasecmp(skipDashes(optName.cstr()), a) == 0;
}

bool CmdLine::IsValue(const char *arg) {
    // A dash followed by a digit is a negative number and a lone dash is a value, so "-5" and "-"
    // pass while "-x" and "-.5" start the next option. An empty argument passes too.
    return arg[0] != '-' || std::isdigit(static_cast<unsigned char>(arg[1])) || !arg[1];
}

Opt *CmdLine::findOpt(const char *arg) const {
    for (int i = 0; i < theOpts.count(); ++i) {
        if (NameMatches(theOpts[i]->name(), arg))
            return theOpts[i];
    }
    return nullptr;
}

bool CmdLine::parse(const int argc, const char *const argv[]) {
    theArgs = Array<std::unique_ptr<String>>();
    for (int i = 0; i < argc; ++i)
        theArgs.append(std::make_unique<String>(argv[i] ? argv[i] : ""));
    if (argc > 0)
        theProgName = *theArgs[0];

    if (argc <= 1) {
        usage(std::cerr);
        return false;
    }

    int i = 1;
    // Options end at the first argument without a dash that no option took as its value. In "--a 5
    // --b --c x y", 5 goes to --a, --b gets an empty value, x goes to --c, and y is left for the
    // anonymous group.
    while (i < argc && theArgs[i]->cstr()[0] == '-') {
        const String &arg = *theArgs[i];
        // The value is taken before the option is looked up, so an option cannot decline the
        // argument that follows it.
        const bool hasValue = i + 1 < argc && IsValue(theArgs[i + 1]->cstr());
        const String value = hasValue ? *theArgs[i + 1] : String();
        Opt *const opt = findOpt(arg.cstr());
        if (!opt) {
            std::cerr << theProgName << ": unknown option: `" << arg << ' '
                      << (hasValue ? value.cstr() : "") << '\'' << std::endl;
            return false;
        }
        if (!opt->parse(arg, value))
            return false;
        i += hasValue ? 2 : 1;
    }

    if (!theAnonymParser) {
        if (i < argc) {
            std::cerr << theProgName << ": expected --option, found '" << *theArgs[i] << '\''
                      << std::endl;
            return false;
        }
        return true;
    }

    // These pointers lead into theArgs and hold until the next parse() or the end of this object.
    // The list may be empty, and the group decides whether that is acceptable.
    Array<String *> rest;
    for (; i < argc; ++i)
        rest.append(theArgs[i].get());
    return theAnonymParser->parseAnonym(rest);
}

void CmdLine::substUniques() {
    for (int i = 0; i < theOpts.count(); ++i)
        theOpts[i]->substUnique();
}

static void pad(std::ostream &os, const int n) {
    for (int i = 0; i < n; ++i)
        os << ' ';
}

std::ostream &CmdLine::usage(std::ostream &os) const {
    os << "usage: " << theProgName << " [--option ...]";
    if (theAnonymParser) {
        os << ' ';
        theAnonymParser->printAnonym(os);
    }
    os << '\n' << "options:" << '\n';
    for (int i = 0; i < theOpts.count(); ++i) {
        const Opt &opt = *theOpts[i];
        os << "  " << opt.name() << ' ' << opt.label();
        // Name, space and label fill 20 columns: lengths 6 and 5 make 12, so 8 spaces follow. A
        // longer pair gives a count of zero or less, for which pad() writes nothing.
        pad(os, 20 - (opt.name().len() + 1 + opt.label().len()));
        os << "  " << opt.help() << '\n';
    }
    return os << std::flush;
}

std::ostream &CmdLine::reportCommand(std::ostream &os) const {
    os << "Command:";
    for (int i = 0; i < theArgs.count(); ++i)
        os << ' ' << *theArgs[i];
    return os;
}

std::ostream &CmdLine::reportConfiguration(std::ostream &os) const {
    os << "Configuration:";
    for (int i = 0; i < theOpts.count(); ++i) {
        const Opt &opt = *theOpts[i];
        if (!opt.visible())
            continue;
        os << '\n' << '\t' << opt.name() << ':';
        pad(os, 19 - opt.name().len());
        opt.report(os);
    }
    return os;
}

std::ostream &CmdLine::report(std::ostream &os) const {
    reportCommand(os) << '\n';
    return reportConfiguration(os) << '\n';
}
