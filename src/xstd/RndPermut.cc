/*
 * Fills tables with generated values and maps pairs of integers to entries. The two process-wide
 * tables are made by Global stores whose callbacks set the pointers that LclPermut() and
 * GlbPermut() check before use. Reseeding rewrites a table in place, so references to it stay good
 * while its answers change.
 */
#include "xstd/RndPermut.h"

#include "xstd/Assert.h"
#include "xstd/Global.h"
#include "xstd/Rnd.h"

#include <utility>

namespace {

constexpr int64_t Modulus = 2147483647;

// The result is built in place, as C++17 guarantees; the type can be neither copied nor moved.
RndPermut MakeFullTable() {
    return RndPermut(TheRndPermutSize);
}

Global<RndPermut> TheLclPermutStore(&MakeFullTable, [](RndPermut *table) { TheLclPermut = table; });
Global<RndPermut> TheGlbPermutStore(&MakeFullTable, [](RndPermut *table) { TheGlbPermut = table; });

// The % operator keeps the dividend's sign: -3 % 5 is -3, which is raised to 2.
int64_t nonNegMod(int64_t v, int64_t n) {
    const int64_t m = v % n;
    return m < 0 ? m + n : m;
}

} // namespace

// Zero before any dynamic initialisation runs.
RndPermut *TheLclPermut = nullptr;
RndPermut *TheGlbPermut = nullptr;
GlobalLife &TheLclPermutLife = TheLclPermutStore;
GlobalLife &TheGlbPermutLife = TheGlbPermutStore;

RndPermut::RndPermut(int32_t n) {
    if (n != 0)
        resize(n, 1);
}

void RndPermut::resize(int32_t n, int32_t aSeed) {
    theEntries.reset();
    theCount = 0;
    if (n <= 0)
        return;
    theEntries = std::make_unique<int32_t[]>(n);
    theCount = n;
    reseed(aSeed);
}

void RndPermut::reseed(int32_t aSeed) {
    // one generator for both passes: the order of trials fixes the table
    RndGen gen(aSeed);
    for (int32_t i = 0; i < theCount; ++i)
        theEntries[i] = gen.trial();
    for (int32_t i = 0; i < theCount; ++i) {
        const int32_t j = gen.trial() % theCount;
        std::swap(theEntries[i], theEntries[j]);
    }
}

int32_t RndPermut::entry(int64_t idx) const {
    // non-negative, so extreme arguments still read inside the table
    return theEntries[nonNegMod(idx, theCount)];
}

// The quotient of a and the value b each pick an entry; their difference plus the remainder of a
// picks the result. With 1048573 entries, permute(5, 7) reads entries 0 and 7 as x and y, then the
// entry at x - y + 5.
int32_t RndPermut::permute(int32_t a, int32_t b) const {
    Assert(theCount > 0);
    const int64_t n = theCount;
    int64_t q = a / n; // truncating: r keeps a's sign
    const int64_t r = a % n;
    if (q < 0)
        q += Modulus;
    const int64_t x = entry(q);
    int64_t bb = b;
    if (bb < 0)
        bb += Modulus;
    const int64_t y = entry(bb);
    int64_t s = x - y + r;
    // With a negative r the sum can stay below zero even after this step; entry() folds it into
    // the table.
    if (s < 0)
        s += Modulus;
    return entry(s);
}

RndPermut &LclPermut() {
    Assert(TheLclPermut);
    return *TheLclPermut;
}

RndPermut &GlbPermut() {
    Assert(TheGlbPermut);
    return *TheGlbPermut;
}
