/*
 * Asserts at construction that a passive robot has no think-time distribution.
 */
#include "client/PassClt.h"

#include "xstd/Assert.h"

PassClt::PassClt() {
    Assert(!theThinkDistr);
}
