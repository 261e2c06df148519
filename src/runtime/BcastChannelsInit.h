// Makes the seventeen broadcast channels before their first static user.
#ifndef TYXA_RUNTIME_BCASTCHANNELSINIT_H
#define TYXA_RUNTIME_BCASTCHANNELSINIT_H

#include "xstd/GlobalLife.h"
#include "xstd/GlobalUse.h"

// Every source file that uses channels holds a use of them: the first use makes
// the channels, the last release deletes them, so the channels outlive every
// static receiver of those files.
extern GlobalLife &TheChannelsLife;
static GlobalUse TheChannelsUse(TheChannelsLife);

#endif
