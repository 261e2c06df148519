/*
 * Attaches one two-way stream to both the reading and writing halves.
 */
#include "base/IOBStream.h"

#include <iostream>

void IOBStream::configure(std::iostream *aStream, const String &aName) {
    IBStream::configure(aStream, aName);
    OBStream::configure(aStream, aName);
}
