/*
 * Defines the interface's virtual destructor once, outside the header.
 */
#include "runtime/ServerContentCfg.h"

ServerContentCfg::~ServerContentCfg() = default;
