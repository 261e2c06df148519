/*
 * Defines the interface's virtual destructor out of line, in one place.
 */
#include "runtime/DnsUser.h"

DnsUser::~DnsUser() = default;
