#include "runtime/AgentCache.h"

AgentCache::~AgentCache() = default;
