// Recognisers of the spellings of time, size, date, percent and address literals.
#ifndef TYXA_WKX_WKXLITERALS_H
#define TYXA_WKX_WKXLITERALS_H

#include "xstd/NetAddr.h"
#include "xstd/String.h"

class BigSize;
class Time;

// Each gives false, leaving its outputs unspecified, for a spelling that does
// not fit, including a value that the value type cannot hold.

// a relative time: "10sec", "1.5min", "250ms", "sec" (one second), "0"
bool wkxIsRelTime(const String &text, Time &t);
// a size: "64KB", "1.5MB", "1Kb" (128 bytes), "KB" (1024 bytes), "0"
bool wkxIsSize(const String &text, BigSize &s);
// a UTC date and time: "YYYY/MM/DD", "YYYY/MM/DD HH:MM", "YYYY/MM/DD HH:MM:SS"
bool wkxIsAbsTime(const String &text, Time &t);
// a number, or a number and "%" or "p" (hundredths)
bool wkxIsPercent(const String &text, double &v);

// [interface::]host[/bits]; bits are -1 when absent and 1..32 otherwise
bool wkxSplitIfHost(const String &text, String &ifName, String &host, int &bits);
// [interface::]host[:port][/bits]; port is -1 when absent
bool wkxSplitNetAddr(const String &text, String &ifName, String &host, int &port, int &bits);
// wkxSplitNetAddr of a text without "-" (a "-" makes an address range)
bool wkxIsNetAddr(const String &text, String &ifName, String &host, int &port, int &bits);
// the host and port of wkxSplitNetAddr, not looked up; no host and port -1 otherwise
NetAddr wkxStrToNetAddr(const String &text);

#endif
