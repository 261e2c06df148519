/*
 * Defines the interface's virtual destructor out of line, in one place.
 */
#include "runtime/LifeCycleCfg.h"

LifeCycleCfg::~LifeCycleCfg() = default;
