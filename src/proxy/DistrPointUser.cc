/*
 * Insists that a user has left its point before it is destroyed or reset.
 */
#include "proxy/DistrPointUser.h"

#include "xstd/Assert.h"

DistrPointUser::~DistrPointUser() {
    Assert(!theDistrPoint);
}

void DistrPointUser::reset() {
    Assert(!theDistrPoint);
}
