// The command-line parser over option groups, with its usage text and reports.
#ifndef TYXA_BASE_CMDLINE_H
#define TYXA_BASE_CMDLINE_H

#include "xstd/Array.h"
#include "xstd/String.h"

#include <iosfwd>
#include <memory>

class Opt;
class OptGrp;

class CmdLine {
public:
    CmdLine();
    CmdLine(const CmdLine &) = delete;
    CmdLine &operator=(const CmdLine &) = delete;
    ~CmdLine();

    // gathers the options of every group, group by group
    void configure(const Array<OptGrp *> &groups);
    // false after a message (or the usage text when there is no argument)
    bool parse(int argc, const char *const argv[]);
    // Gives every string option parsed as "unique" a new unique identifier. Parsing
    // defers that so that the caller can fix the identifier space first.
    void substUniques();

    std::ostream &usage(std::ostream &os) const;
    std::ostream &reportCommand(std::ostream &os) const;
    std::ostream &reportConfiguration(std::ostream &os) const;
    // the command report, a newline, the configuration report, a newline
    std::ostream &report(std::ostream &os) const;

    const String &progName() const { return theProgName; }
    const Array<Opt *> &opts() const { return theOpts; }

    // after their leading dashes, both equal ignoring case; nothing matches an
    // argument with no character after its dashes
    static bool NameMatches(const String &optName, const char *arg);
    // whether the argument after an option is taken as its value
    static bool IsValue(const char *arg);

private:
    Opt *findOpt(const char *arg) const;

    Array<std::unique_ptr<String>> theArgs;
    Array<Opt *> theOpts;
    OptGrp *theAnonymParser = nullptr;
    String theProgName;
};

#endif
