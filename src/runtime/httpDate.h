// HTTP dates: written in the RFC 1123 layout, read in the RFC 1123, RFC 850 and asctime ones.
#ifndef TYXA_RUNTIME_HTTPDATE_H
#define TYXA_RUNTIME_HTTPDATE_H

#include "xstd/Time.h"

#include <iosfwd>

// "Sun, 06 Nov 1994 08:49:37 GMT" (29 characters), or "<none>"
std::ostream &HttpDatePrint(std::ostream &os, const Time &t);
// the clock's time, formatted again only when its second changed
std::ostream &HttpDatePrintNow(std::ostream &os);
// the time in [text, text + len), or the unset time for a text too short or an unknown month
Time HttpDateParse(const char *text, int len);

#endif
