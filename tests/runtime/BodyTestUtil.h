// Helpers shared by the body producer tests: objects, databases and pouring through a
// real buffer drained the way a connection drains it.
#ifndef TYXA_TESTS_RUNTIME_BODYTESTUTIL_H
#define TYXA_TESTS_RUNTIME_BODYTESTUTIL_H

#include "base/ObjId.h"
#include "runtime/BodyIter.h"
#include "runtime/CdbEntry.h"
#include "runtime/ContentDbase.h"
#include "runtime/IOBuf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

inline ObjId BodyOid(const int32_t name) {
    ObjId oid;
    oid.world(UniqId(1700000000, 12345, 7));
    oid.viserv(0);
    oid.type(1);
    oid.name(name);
    oid.target(0);
    return oid;
}

// entries as (type, text)
inline void AddEntries(ContentDbase &cdb,
                       const std::vector<std::pair<int32_t, std::string>> &entries) {
    for (const auto &e : entries) {
        std::unique_ptr<CdbEntry> entry = CdbEntry::Create(e.first);
        // with our own NUL, so that a text ending in a NUL keeps it
        const std::string bytes = e.second + '\0';
        String text;
        text.append(bytes.data(), static_cast<int>(bytes.size()));
        entry->setText(text);
        cdb.add(std::move(entry));
    }
}

// Pours until the whole body left the buffer. After each pour the next of the drain
// steps (in turn; 0 takes nothing) says how many bytes the peer took; the buffer is
// then packed, as a connection does after a write.
inline std::string PourBody(BodyIter &iter, IOBuf &buf, const std::vector<int32_t> &steps) {
    std::string body;
    size_t step = 0;
    int idle = 0; // pours in a row that changed nothing
    while (iter.builtSize() < iter.contSize() || !buf.empty()) {
        const int32_t space = buf.spaceSize();
        const int32_t built = iter.builtSize();
        iter.pour();
        // what the producer counts is what the buffer got
        EXPECT_EQ(iter.builtSize() - built, space - buf.spaceSize());
        const int32_t take = std::min(steps[step++ % steps.size()], buf.contSize());
        if (take > 0) {
            body.append(buf.content(), static_cast<size_t>(take));
            buf.consumed(take);
            buf.pack();
        }
        idle = (iter.builtSize() == built && take == 0) ? idle + 1 : 0;
        if (idle > static_cast<int>(steps.size())) {
            ADD_FAILURE() << "no progress at " << iter.builtSize() << " of " << iter.contSize();
            break;
        }
    }
    EXPECT_EQ(iter.builtSize(), iter.contSize());
    return body;
}

// Pours under limits that grow as a fetch's bytes arrive, draining the buffer after each,
// then without a limit to the end. No pour builds past the limit in force.
inline std::string PourLimited(BodyIter &iter, IOBuf &buf, const std::vector<int32_t> &limits) {
    std::string body;
    const auto drain = [&body, &buf]() {
        body.append(buf.content() ? buf.content() : "", static_cast<size_t>(buf.contSize()));
        buf.consumed(buf.contSize());
        buf.pack();
    };
    for (const int32_t lim : limits) {
        iter.limit(lim);
        iter.pour();
        EXPECT_LE(iter.builtSize(), lim);
        drain();
    }
    iter.limit(-1);
    while (iter.builtSize() < iter.contSize()) {
        const int32_t built = iter.builtSize();
        iter.pour();
        drain();
        if (iter.builtSize() == built) {
            ADD_FAILURE() << "no progress at " << built << " of " << iter.contSize();
            break;
        }
    }
    return body;
}

// drain patterns: the whole buffer each time, and uneven steps that leave the free
// space short now and then
inline const std::vector<std::vector<int32_t>> &DrainPatterns() {
    static const std::vector<std::vector<int32_t>> patterns = {
        {16384}, {1000, 7, 16384, 0, 3000}, {1}, {16383, 2, 0, 9000}};
    return patterns;
}

#endif
