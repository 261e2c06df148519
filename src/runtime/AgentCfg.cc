/*
 * Defines the virtual destructor, so an application's record wrapper can be deleted through this
 * interface.
 */
#include "runtime/AgentCfg.h"

AgentCfg::~AgentCfg() = default;
