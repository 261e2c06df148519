/*
 * Gives the interface's virtual destructor a single out-of-line definition.
 */
#include "runtime/CacheFetcher.h"

CacheFetcher::~CacheFetcher() = default;
