/*
 * Defines the pure virtual destructor, which every derived class's destructor calls.
 */
#include "client/FetchSink.h"

FetchSink::~FetchSink() = default;
