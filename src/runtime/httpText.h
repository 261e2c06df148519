// The fixed texts from which HTTP requests and replies are composed.
#ifndef TYXA_RUNTIME_HTTPTEXT_H
#define TYXA_RUNTIME_HTTPTEXT_H

#include "xstd/String.h"

// The extern gives each constant one object for the whole program; a plain const at namespace
// scope would be private to each source file that includes this header. Code that runs during
// static initialisation in another source file should not read these, because the order in which
// different source files initialise their objects is not fixed.
extern const String HttpTextGet;
extern const String HttpTextVer10;
extern const String HttpTextOk;
extern const String HttpTextFound;
extern const String HttpTextNotModified;
extern const String HttpTextAcceptAll;
extern const String HttpTextConnKeep;
extern const String HttpTextConnClose;
extern const String HttpTextPxyConnKeep;
extern const String HttpTextPxyConnClose;
extern const String HttpTextReload;
extern const String HttpTextCachable;
extern const String HttpTextUncachable;
extern const String HttpTextHostFld;
extern const String HttpTextImsFld;
extern const String HttpTextLocWorldFld;
extern const String HttpTextRemWorldFld;
extern const String HttpTextXactFld;
extern const String HttpTextTargetFld;
extern const String HttpTextPhaseSyncPosFld;
extern const String HttpTextContLenFld;
extern const String HttpTextContTypeFld;
extern const String HttpTextDateFld;
extern const String HttpTextExpiresFld;
extern const String HttpTextLmtFld;
extern const String HttpTextLocationFld;
extern const String HttpTextRedirBody;

#endif
