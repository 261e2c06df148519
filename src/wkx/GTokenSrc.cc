/*
 * Stores each new token over the previous one, so references obtained earlier from token() or
 * next() see the new contents.
 */
#include "wkx/GTokenSrc.h"

const LexToken &GTokenSrc::next() {
    theToken = nextToken();
    return theToken;
}
