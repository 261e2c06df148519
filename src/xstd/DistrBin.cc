/*
 * Gives bins the virtual destructor that deletion through a base pointer needs.
 */
#include "xstd/DistrBin.h"

DistrBin::~DistrBin() = default;
