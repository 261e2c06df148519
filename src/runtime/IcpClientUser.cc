/*
 * Asserts that a requester gave up its number before destruction, lest a slot dangle.
 */
#include "runtime/IcpClientUser.h"

#include "xstd/Assert.h"

IcpClientUser::~IcpClientUser() {
    Assert(theReserv < 0);
}
