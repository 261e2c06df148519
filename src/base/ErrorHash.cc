/*
 * Keeps error records in chained buckets, with lookups and insertions both going through
 * position(). That method returns the address of an owning pointer, so one walk yields either the
 * record or the place to append it. New records enter through adopt(), which keeps theCount in
 * step with the chains; store() relies on it, writing the count before the records. Iteration
 * follows bucket and chain order, so a stored table loads back with its chains in the same order.
 */
#include "base/ErrorHash.h"

#include "base/ILog.h"
#include "base/OLog.h"
#include "xstd/Assert.h"
#include "xstd/Error.h"

// every record stores six integers at least
static constexpr int32_t TheMinRecSize = 6 * 4;

ErrorHash::Iter::Iter(const ErrorHash *aHash) : theHash(aHash) {
    Assert(theHash);
    theRec = theHash->theIndex[0].get();
    skipEmpty();
}

ErrorHash::Iter &ErrorHash::Iter::operator++() {
    if (theRec) {
        theRec = theRec->next();
        skipEmpty();
    }
    return *this;
}

void ErrorHash::Iter::skipEmpty() {
    // The index moves on before it is used, because the current bucket is already exhausted. After
    // the last bucket theRec stays null, which ends the iteration and makes a further ++ do
    // nothing.
    while (!theRec && ++theBucket < theHash->theIndex.count())
        theRec = theHash->theIndex[theBucket].get();
}

ErrorHash::ErrorHash() : theIndex(TheBucketCount) {
    // Sets the number of slots, so that each bucket can be indexed from the start and holds a null
    // head.
    theIndex.count(TheBucketCount);
}

ErrorHash::~ErrorHash() {
    // chain by chain, so that a long chain does not recurse through its links
    for (int32_t b = 0; b < theIndex.count(); ++b) {
        std::unique_ptr<ErrorRec> &head = theIndex[b];
        // The move empties the old head's theNext before that record is deleted, so each deletion
        // frees one record only.
        while (head)
            head = std::move(head->theNext);
    }
}

int32_t ErrorHash::Bucket(const int32_t no) {
    // the magnitude in unsigned, which holds that of INT32_MIN too
    const uint32_t magnitude = no < 0 ? 0u - static_cast<uint32_t>(no) : static_cast<uint32_t>(no);
    // 252 and -252 both land in bucket 1, which is why position() compares the full number.
    return static_cast<int32_t>(magnitude % TheBucketCount);
}

std::unique_ptr<ErrorRec> *ErrorHash::position(const int32_t no) {
    std::unique_ptr<ErrorRec> *pos = &theIndex[Bucket(no)];
    // Stops at the matching record's slot or at the null that ends the chain. Appending there
    // keeps insertion order and allows one record per number.
    while (*pos && (*pos)->theNo != no)
        pos = &(*pos)->theNext;
    return pos;
}

const std::unique_ptr<ErrorRec> *ErrorHash::position(const int32_t no) const {
    // Casting const away is harmless here, as the other overload only walks the chain and changes
    // nothing.
    return const_cast<ErrorHash *>(this)->position(no);
}

void ErrorHash::adopt(std::unique_ptr<ErrorRec> *pos, std::unique_ptr<ErrorRec> rec) {
    *pos = std::move(rec);
    // The slot passed in must be empty: filling an occupied one would delete its record and the
    // chain behind it while the count still grew.
    ++theCount;
}

const ErrorRec *ErrorHash::find(const Error &e) const {
    return position(e.no())->get();
}

ErrorRec *ErrorHash::find(const Error &e) {
    return position(e.no())->get();
}

ErrorRec *ErrorHash::add(const Error &e) {
    std::unique_ptr<ErrorRec> *pos = position(e.no());
    if (!*pos)
        adopt(pos, std::make_unique<ErrorRec>(e));
    return pos->get();
}

void ErrorHash::merge(const ErrorHash &h) {
    for (Iter i = h.iter(); i; ++i) {
        std::unique_ptr<ErrorRec> *pos = position(i->theNo);
        if (*pos)
            (*pos)->merge(*i);
        else
            adopt(pos, std::make_unique<ErrorRec>(*i));
    }
}

void ErrorHash::store(OLog &log) const {
    log.putInt(theCount);
    for (Iter i = iter(); i; ++i)
        i->store(log);
}

void ErrorHash::load(ILog &log) {
    Assert(!theCount);
    const int32_t cnt = log.getCount(TheMinRecSize);
    // Records adopted before a broken entry stay in the table and are counted.
    for (int32_t n = 0; n < cnt; ++n) {
        auto rec = std::make_unique<ErrorRec>();
        rec->load(log);
        // a broken entry reads as zeros: they are no record
        if (!log.good())
            return;
        std::unique_ptr<ErrorRec> *pos = position(rec->theNo);
        if (*pos) {
            log.breakEntry();
            return;
        }
        adopt(pos, std::move(rec));
    }
}
