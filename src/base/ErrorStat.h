// Run-time errors of one phase and category, counted by error number.
#ifndef TYXA_BASE_ERRORSTAT_H
#define TYXA_BASE_ERRORSTAT_H

#include "base/ErrorHash.h"
#include "base/LogStorable.h"
#include "xstd/String.h"

#include <cstdint>
#include <iosfwd>
#include <memory>

class Error;

class ErrorStat : public LogStorable {
public:
    ErrorStat();
    ErrorStat(const ErrorStat &s);
    // a reset followed by a merge
    ErrorStat &operator=(const ErrorStat &s);
    ~ErrorStat() override;

    // all recorded occurrences
    int32_t count() const { return theCount; }
    // 0 without a record
    int32_t count(const Error &e) const;
    const ErrorHash &hash() const { return *theHash; }

    // adds count occurrences, hands back the error's record and tells
    // whether the error is due to be printed
    bool record(const Error &e, int32_t count, ErrorRec *&rec);

    void reset();
    ErrorStat &merge(const ErrorStat &s);
    ErrorStat &operator+=(const ErrorStat &s) { return merge(s); }

    void store(OLog &log) const override;
    void load(ILog &log) override;

    // the total, then the table of records, most frequent first
    std::ostream &report(std::ostream &os, const String &prefix) const;

private:
    std::unique_ptr<ErrorHash> theHash;
    int32_t theCount = 0;
};

#endif
