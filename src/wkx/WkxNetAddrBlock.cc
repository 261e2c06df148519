/*
 * Gives the abstract block its out-of-line virtual destructor, so a range can destroy its blocks
 * through base pointers.
 */
#include "wkx/WkxNetAddrBlock.h"

WkxNetAddrBlock::~WkxNetAddrBlock() = default;
