#include "runtime/PortMgr.h"

PortMgr::~PortMgr() = default;
