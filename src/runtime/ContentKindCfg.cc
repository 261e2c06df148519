/*
 * Defines the out-of-line destructor through which implementations can be deleted.
 */
#include "runtime/ContentKindCfg.h"

ContentKindCfg::~ContentKindCfg() = default;
