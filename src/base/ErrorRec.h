// One error number's occurrences, its text and when it is next due to be printed.
#ifndef TYXA_BASE_ERRORREC_H
#define TYXA_BASE_ERRORREC_H

#include "xstd/Error.h"
#include "xstd/String.h"
#include "xstd/Time.h"

#include <cstdint>
#include <memory>

class ILog;
class OLog;

class ErrorRec {
public:
    // empty, for loading
    ErrorRec() = default;
    explicit ErrorRec(const Error &e);
    // the values without the chain link
    ErrorRec(const ErrorRec &e);
    ErrorRec &operator=(const ErrorRec &) = delete;

    Error error() const { return Error(theNo); }
    const ErrorRec *next() const { return theNext.get(); }

    // the count reached the report count, or the report time has come
    bool needReport() const;
    // the error was just printed
    void noteReport();
    void merge(const ErrorRec &e);

    void store(OLog &log) const;
    void load(ILog &log);

    int32_t theNo = 0;
    int32_t theCount = 0;
    int32_t theRepCount = 0; // the count at which it is due next
    Time theRepTime;         // when it is due next at the latest
    String theText;

private:
    friend class ErrorHash;

    std::unique_ptr<ErrorRec> theNext; // in the same hash chain
};

#endif
