// Sizes per content type, and the process-wide names of the content types.
#ifndef TYXA_BASE_CONTTYPESTAT_H
#define TYXA_BASE_CONTTYPESTAT_H

#include "base/AggrStat.h"
#include "base/LogStorable.h"
#include "xstd/Array.h"
#include "xstd/Global.h"
#include "xstd/String.h"

#include <cstdint>
#include <iosfwd>
#include <memory>

// the name of each content type by its number
extern Global<Array<std::unique_ptr<String>>> TheKinds;
static GlobalUse TheKindsUse(TheKinds);

class ContTypeStat : public LogStorable {
public:
    // the name of a type without one
    static const String &AnonymName();
    // names the type, padding the table with anonymous types before it
    static void RecordKind(int32_t ctype, const String &name);
    static void StoreKinds(OLog &log);
    // more names than a filled table holds break the entry
    static void LoadKinds(ILog &log);

    // aggregates, one per type; none before the first record or load
    int32_t count() const { return theStats.count(); }
    const AggrStat &stats(int32_t ctype) const;

    // the first record makes an aggregate for every type named so far
    void record(int32_t ctype, int32_t size);
    // by type number; types beyond this record's are added
    ContTypeStat &merge(const ContTypeStat &s);
    ContTypeStat &operator+=(const ContTypeStat &s) { return merge(s); }

    void store(OLog &log) const override;
    // more aggregates than this record holds break the entry
    void load(ILog &log) override;

    // the types with samples or with a name
    std::ostream &report(std::ostream &os, const String &prefix) const;

private:
    Array<AggrStat> theStats; // by type number
};

#endif
