/*
 * Defines the virtual destructor that lets a cache be destroyed through IcpCache.
 */
#include "runtime/IcpCache.h"

IcpCache::~IcpCache() = default;
