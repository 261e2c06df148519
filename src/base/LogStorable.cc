#include "base/LogStorable.h"

// Defines the virtual destructor through which records can be deleted as LogStorable.
LogStorable::~LogStorable() = default;
