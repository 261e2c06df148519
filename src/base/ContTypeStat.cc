#include "base/ContTypeStat.h"

#include "base/ILog.h"
#include "base/OLog.h"
#include "base/reportLine.h"
#include "xstd/Assert.h"

#include <ostream>

Global<Array<std::unique_ptr<String>>> TheKinds;

// an aggregate or a name stores one integer at least
static constexpr int32_t TheMinItemSize = 4;

const String &ContTypeStat::AnonymName() {
    static const String name("_anonym_");
    return name;
}

void ContTypeStat::RecordKind(const int32_t ctype, const String &name) {
    Assert(ctype >= 0);
    while (TheKinds->count() < ctype)
        TheKinds->append(std::make_unique<String>(AnonymName()));
    const String &kind = name && name.len() ? name : AnonymName();
    if (ctype < TheKinds->count())
        (*TheKinds)[ctype] = std::make_unique<String>(kind);
    else
        TheKinds->append(std::make_unique<String>(kind));
}

void ContTypeStat::StoreKinds(OLog &log) {
    log.putInt(TheKinds->count());
    for (int32_t i = 0; i < TheKinds->count(); ++i) {
        Assert((*TheKinds)[i]);
        log.puts(*(*TheKinds)[i]);
    }
}

void ContTypeStat::LoadKinds(ILog &log) {
    const int32_t cnt = log.getCount(TheMinItemSize);
    if (TheKinds->count()) {
        if (cnt > TheKinds->count()) {
            log.breakEntry();
            return;
        }
        for (int32_t i = 0; i < cnt; ++i)
            *(*TheKinds)[i] = log.gets();
        return;
    }
    for (int32_t i = 0; i < cnt; ++i)
        TheKinds->append(std::make_unique<String>(log.gets()));
}

const AggrStat &ContTypeStat::stats(const int32_t ctype) const {
    Assert(0 <= ctype && ctype < theStats.count());
    return theStats[ctype];
}

void ContTypeStat::record(const int32_t ctype, const int32_t size) {
    if (!theStats.count())
        theStats.stretch(TheKinds->count());
    Assert(0 <= ctype && ctype < theStats.count());
    theStats[ctype].record(size);
}

ContTypeStat &ContTypeStat::merge(const ContTypeStat &s) {
    if (!theStats.count()) {
        theStats = s.theStats;
        return *this;
    }
    // types one side lacks have no samples there; a record without replies
    // has no aggregates and adds nothing
    if (theStats.count() < s.theStats.count())
        theStats.stretch(s.theStats.count());
    for (int32_t i = 0; i < s.theStats.count(); ++i)
        theStats[i] += s.theStats[i];
    return *this;
}

void ContTypeStat::store(OLog &log) const {
    log.putInt(theStats.count());
    for (int32_t i = 0; i < theStats.count(); ++i)
        theStats[i].store(log);
}

void ContTypeStat::load(ILog &log) {
    log.getArray(theStats, TheMinItemSize);
}

std::ostream &ContTypeStat::report(std::ostream &os, const String &prefix) const {
    // aggregates loaded from another process may outnumber the names known here
    const auto name = [](const int32_t ctype) -> const String & {
        return ctype < TheKinds->count() && (*TheKinds)[ctype] ? *(*TheKinds)[ctype] : AnonymName();
    };
    const auto shown = [&name, this](const int32_t ctype) {
        return theStats[ctype].count() > 0 || name(ctype) != AnonymName();
    };

    int32_t shownCount = 0;
    for (int32_t i = 0; i < theStats.count(); ++i)
        shownCount += shown(i);
    reportLine(os, prefix, "categories:", shownCount);
    for (int32_t i = 0; i < theStats.count(); ++i) {
        if (shown(i))
            theStats[i].report(os, prefix + name(i) + ".size.");
    }
    return os;
}
