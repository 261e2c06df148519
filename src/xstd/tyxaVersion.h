// The version, build date and time, and the banner.
#ifndef TYXA_XSTD_TYXAVERSION_H
#define TYXA_XSTD_TYXAVERSION_H

#include "xstd/String.h"

// ident texts, findable in the binaries
extern const String TyxaVerIdentStr;
extern const String TyxaCompTimestampIdentStr;

// "2.6.3"
const String &tyxaVersion();
// as in "Jun 27 2001"
const String &tyxaBuildDate();
// as in "14:49:32"
const String &tyxaBuildTime();
// three lines: name and version with the rights line, the warranty line, the web-site line
const String &tyxaBanner();

#endif
