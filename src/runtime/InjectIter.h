// Overwrites lines of a text database into the text pieces of a body, at gaps drawn
// from a distribution, without changing the body's size.
#ifndef TYXA_RUNTIME_INJECTITER_H
#define TYXA_RUNTIME_INJECTITER_H

#include "xstd/Rnd.h"

#include <cstdint>

class BodyIter;
class IOBuf;
class RndDistr;
class TextDbase;

class InjectIter {
public:
    // the database and the distribution are shared, not owned
    InjectIter(const TextDbase &aTdb, RndDistr &aGap);
    InjectIter(const InjectIter &) = delete;
    InjectIter &operator=(const InjectIter &) = delete;

    // attaches the producer, whose oid seeds the choices
    void start(const BodyIter *aBodyIter);
    // n bytes were just appended to buf, offset bytes after the producer's built size
    void inject(IOBuf &buf, int32_t offset, int32_t n);

private:
    // the gap distribution's draw, from our generator, as a whole number of bytes
    int32_t drawGap();

    const TextDbase &theTdb;
    RndDistr &theGap;
    const BodyIter *theBodyIter = nullptr;
    RndGen theRng;
    RndGen theGapRng;
    int32_t theNextPos = -1; // the first body position a line may cover
    int theLineIdx = -1;     // the line chosen for the next injection
    bool needGap = true;
};

#endif
