// Error records by error number in a fixed number of chained buckets.
#ifndef TYXA_BASE_ERRORHASH_H
#define TYXA_BASE_ERRORHASH_H

#include "base/ErrorRec.h"
#include "xstd/Array.h"

#include <cstdint>
#include <memory>

class Error;
class ILog;
class OLog;

// A chain keeps its records in insertion order; the table owns them all.
class ErrorHash {
public:
    static constexpr int32_t TheBucketCount = 251;

    // Visits bucket 0 to the last, each chain from head to end.
    class Iter {
    public:
        explicit Iter(const ErrorHash *aHash);

        explicit operator bool() const { return theRec != nullptr; }
        const ErrorRec &operator*() const { return *theRec; }
        const ErrorRec *operator->() const { return theRec; }
        Iter &operator++();

    private:
        void skipEmpty();

        const ErrorHash *theHash;
        int32_t theBucket = 0;
        const ErrorRec *theRec = nullptr;
    };

    ErrorHash();
    ErrorHash(const ErrorHash &) = delete;
    ErrorHash &operator=(const ErrorHash &) = delete;
    ~ErrorHash();

    int32_t count() const { return theCount; }
    Iter iter() const { return Iter(this); }

    // null without a record of that number
    const ErrorRec *find(const Error &e) const;
    ErrorRec *find(const Error &e);
    // the record of that number, made when missing
    ErrorRec *add(const Error &e);
    // copies of the records this table lacks are appended
    void merge(const ErrorHash &h);

    void store(OLog &log) const;
    // into an empty table only; an error number stored twice breaks the entry
    void load(ILog &log);

private:
    static int32_t Bucket(int32_t no);

    // the slot holding the record of that number, or the empty slot ending its chain
    std::unique_ptr<ErrorRec> *position(int32_t no);
    const std::unique_ptr<ErrorRec> *position(int32_t no) const;
    void adopt(std::unique_ptr<ErrorRec> *pos, std::unique_ptr<ErrorRec> rec);

    Array<std::unique_ptr<ErrorRec>> theIndex; // chain heads
    int32_t theCount = 0;
};

#endif
