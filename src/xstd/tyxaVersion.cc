/*
 * Provides the version, build stamp and banner as strings built on first call and then shared by
 * reference. The date and time are fixed when this source is compiled, so rebuilding other sources
 * alone does not change them.
 */
#include "xstd/tyxaVersion.h"

#include "xstd/Assert.h"

#define TYXA_VERSION "2.6.3"

const String TyxaVerIdentStr = "$Tyxar: " TYXA_VERSION " $";
const String TyxaCompTimestampIdentStr = "$CompilationTimestamp: " __DATE__ " " __TIME__ " $";

const String &tyxaVersion() {
    Assert(TyxaVerIdentStr);
    Assert(TyxaCompTimestampIdentStr);
    static const String version = TYXA_VERSION;
    return version;
}

const String &tyxaBuildDate() {
    static const String date = __DATE__;
    return date;
}

const String &tyxaBuildTime() {
    static const String time = __TIME__;
    return time;
}

const String &tyxaBanner() {
    // Adjacent literals join into one text, so the macro's version lands inside the first line.
    static const String banner = "Tyxar " TYXA_VERSION "        (C) the Tyxa authors\n"
                                 "Distributed without any warranty, even implied. \n"
                                 "See the project's web site for more information.";
    return banner;
}
