// The console message stream: a message begun at a level, composed with <<, ended with endc.
#ifndef TYXA_RUNTIME_COMMENT_H
#define TYXA_RUNTIME_COMMENT_H

// every message is copied into the program log, which must outlive its writers
#include "runtime/TyxaOLog.h"
#include "xstd/GlobalLife.h"
#include "xstd/GlobalUse.h"

#include <iosfwd>

// the level of the message being composed; 0 between messages
extern int TheCommentLevel;
// messages above this level are not printed (but still logged); 0 until set from verb_lvl
extern int TheVerbLevel;

// Starts a message. The stream prints numbers fixed with 2 decimals and keeps at most
// TheCommentCapacity characters of a message, cutting the rest.
std::ostream &Comment(int level);
// Ends the message: logs it, prints it when its level is within TheVerbLevel, rewinds.
std::ostream &endc(std::ostream &os);

// Every source file that includes this header holds a use of the message stream, so
// messages composed by its static objects while they are built or destroyed find it.
extern GlobalLife &TheCommentStreamLife;
static GlobalUse TheCommentStreamUse(TheCommentStreamLife);

// the stream's buffer, the terminating NUL included
constexpr int TheCommentBufSize = 8192;
constexpr int TheCommentCapacity = TheCommentBufSize - 1;

#endif
