// Base of every command-line option: a name, a value label, one line of help.
#ifndef TYXA_BASE_OPT_H
#define TYXA_BASE_OPT_H

#include "xstd/String.h"

#include <iosfwd>

class CmdLine;
class OptGrp;

class Opt {
public:
    // aDef is the name, optionally followed by a blank and the usage label;
    // a non-null group registers the option in its own order.
    Opt(OptGrp *aGroup, const String &aDef, const String &aHelp);
    virtual ~Opt();

    // name is the argument as typed, dashes and case included; an unset value means
    // the option was given none. False after printing the option's own message.
    virtual bool parse(const String &name, const String &value) = 0;
    virtual std::ostream &report(std::ostream &os) const = 0;
    // whether the configuration report lists the option
    virtual bool visible() const { return true; }
    // replaces a deferred "unique" value, once the identifier space is set
    virtual void substUnique() {}

    OptGrp *group() const { return theGroup; }
    CmdLine *cmdLine() const { return theCmdLine; }
    void cmdLine(CmdLine *aCmdLine) { theCmdLine = aCmdLine; }
    const String &name() const { return theName; }
    const String &label() const { return theLabel; }
    const String &help() const { return theHelp; }

protected:
    // Prints "<lead><name>` option; got `<value>'" (value "<none>" when unset); gives false.
    static bool BadValue(const char *lead, const String &name, const String &value);
    // the value as messages show it
    static const char *Shown(const String &value);

    OptGrp *theGroup;
    CmdLine *theCmdLine = nullptr;
    String theName;
    String theLabel;
    String theHelp;
};

#endif
