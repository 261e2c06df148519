// Program-wide values shared by the traffic programs.
#ifndef TYXA_RUNTIME_GLOBALS_H
#define TYXA_RUNTIME_GLOBALS_H

#include "base/UniqId.h"
#include "xstd/Global.h"
#include "xstd/String.h"

// the prefix of option and configuration messages; "?" until the application sets it
extern Global<String> ThePrgName;
static GlobalUse ThePrgNameUse(ThePrgName);
// this process's test group, the first word of every X-Xact value; cleared until start-up
extern UniqId TheGroupId;

#endif
