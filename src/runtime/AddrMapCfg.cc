/*
 * Defines the virtual destructor, so implementations can be deleted through this interface.
 */
#include "runtime/AddrMapCfg.h"

AddrMapCfg::~AddrMapCfg() = default;
