#include "runtime/ContentSel.h"

#include "base/ObjId.h"
#include "base/rndDistrStat.h"
#include "runtime/Comment.h"
#include "runtime/ContentCfg.h"
#include "runtime/ContentKindCfg.h"
#include "runtime/ContentMgr.h"
#include "runtime/ServerContentCfg.h"
#include "xstd/Assert.h"
#include "xstd/RndDistr.h"
#include "xstd/RndPermut.h"
#include "xstd/TblDistr.h"
#include "xstd/cfgMessage.h"

#include <algorithm>
#include <iomanip>
#include <iostream>

namespace {

// the key of the direct-access kind of an object
constexpr int32_t TheKindKey = 1;

// only the first selection of the process reports
bool TheReportIsDone = false;

} // namespace

ContentSel::ContentSel() = default;

ContentSel::~ContentSel() = default;

void ContentSel::configure(const ServerContentCfg &cfg) {
    Array<const ContentKindCfg *> contRecords;
    Array<double> contProbs;
    if (!cfg.contents(contRecords, contProbs)) {
        std::cerr << cfg.loc() << "no content specs for server " << cfg.name() << std::endl;
        exitOnFatalError();
    }
    Assert(contRecords.count() == contProbs.count());
    Array<ContentCfg *> contents;
    TheContentMgr->getAll(contRecords, contents);

    Array<const ContentKindCfg *> daRecords;
    Array<double> daProbs;
    if (!cfg.directAccess(daRecords, daProbs)) {
        std::cerr << cfg.loc() << "no direct_access specs for server " << cfg.name() << std::endl;
        exitOnFatalError();
    }
    TheContentMgr->getAll(daRecords, theDirectAccess);
    if (daProbs.empty())
        calcDirAccProbs(cfg, daRecords, contents, contProbs, daProbs);
    Assert(daProbs.count() == theDirectAccess.count());

    // no positive share, or shares too fine for a table, would leave nothing to pick
    theDirAccSel = TblDistr::TryFromHistogram("da-sel", daProbs);
    if (!theDirAccSel) {
        cfgMessage(cfg.loc()) << "no direct_access kind of server " << cfg.name()
                              << " can be selected by its probability";
        cfgExit();
    }

    Array<double> likely;
    likelyProbs(contents, daProbs, likely);
    for (int i = 0; i < contents.count(); ++i) {
        if (likely[i] <= 0) {
            std::cerr << contRecords[i]->loc() << "warning: content `" << contents[i]->kind()
                      << "' is not accessible (is not in direct_access closure)." << std::endl;
        }
        theTypes.append(contents[i]->id());
    }

    if (!TheReportIsDone) {
        TheReportIsDone = true;
        report(cfg, contents, contProbs, likely);
    }
}

ContentCfg *ContentSel::pick(const ObjId &oid) {
    Assert(theDirAccSel);
    // Seeding from the object's hash makes the choice a function of the object and the global
    // permutation alone, so earlier picks do not influence it and a repeated request gets the same
    // kind.
    theRng.seed(GlbPermut().permute(oid.hash(), TheKindKey));
    const int idx = static_cast<int>(theDirAccSel->trialWith(theRng));
    Assert(0 <= idx && idx < theDirectAccess.count());
    return theDirectAccess[idx];
}

bool ContentSel::has(const int typeId) const {
    for (int i = 0; i < theTypes.count(); ++i) {
        if (theTypes[i] == typeId)
            return true;
    }
    return false;
}

// Copies each direct-access kind's probability from the contents and scales the copies to add up
// to 1. With contents at 0.6, 0.3 and 0.1 and direct access to the first two, the sum is 0.9 and
// the results are about 0.667 and 0.333.
void ContentSel::calcDirAccProbs(const ServerContentCfg &cfg,
                                 const Array<const ContentKindCfg *> &daRecords,
                                 const Array<ContentCfg *> &contents,
                                 const Array<double> &contProbs, Array<double> &daProbs) const {
    double sum = 0;
    for (int j = 0; j < theDirectAccess.count(); ++j) {
        int count = 0;
        double prob = 0;
        for (int i = 0; i < contents.count(); ++i) {
            if (contents[i]->id() == theDirectAccess[j]->id()) {
                ++count;
                prob = contProbs[i];
            }
        }
        // Zero matches leave no probability to copy, and several leave it ambiguous which one to
        // take.
        if (count != 1) {
            std::cerr << cfg.loc() << "direct_access spec below counted " << count
                      << " times in the global contents specs (must be 1):" << std::endl
                      << daRecords[j]->text() << std::endl;
            exitOnFatalError();
        }
        daProbs.append(prob);
        sum += prob;
    }
    // all zero stays zero, and the selection table refuses it
    for (int j = 0; sum > 0 && j < daProbs.count(); ++j)
        daProbs[j] /= sum;
}

// Sums, over the direct-access kinds, the chance of picking one times its access share for the
// content kind. With picks at 0.75 and 0.25 and shares of 0 and 2, the result is 0.25 * 2 = 0.5.
// These are relative weights, which need not add up to 1.
void ContentSel::likelyProbs(const Array<ContentCfg *> &contents, const Array<double> &daProbs,
                             Array<double> &likely) const {
    for (int i = 0; i < contents.count(); ++i) {
        double sum = 0;
        for (int j = 0; j < theDirectAccess.count(); ++j)
            sum += daProbs[j] * theDirectAccess[j]->accessShare(*contents[i]);
        likely.append(sum);
    }
}

void ContentSel::report(const ServerContentCfg &cfg, const Array<ContentCfg *> &contents,
                        const Array<double> &planned, Array<double> likely) const {
    // Scales the weights to shares of all requests, so that they compare with the planned ones:
    // weights of 1 and 3 become 25% and 75%. The array came by value, so the caller's weights stay
    // as they were.
    double sum = 0;
    for (int i = 0; i < likely.count(); ++i)
        sum += likely[i];
    for (int i = 0; sum > 0 && i < likely.count(); ++i)
        likely[i] /= sum;

    std::ostream &os = Comment(7) << "Content distribution on server " << cfg.name() << ":\n";
    os << std::setw(15) << "content" << ' ' << std::setw(15) << "planned%" << ' ' << std::setw(15)
       << "likely%" << ' ' << std::setw(15) << "error%" << '\n';
    double cachable = 0;
    double size = 0;
    for (int i = 0; i < contents.count(); ++i) {
        // The error is relative to the plan: 0.6 likely against 0.5 planned prints as 20%. The
        // test keeps a planned share of zero from being a divisor.
        const double error = planned[i] > 0 ? (likely[i] - planned[i]) / planned[i] : -1;
        os << std::setw(15) << contents[i]->kind().cstr() << ' ' << std::setw(15)
           << planned[i] * 100 << ' ' << std::setw(15) << likely[i] * 100 << ' ' << std::setw(15)
           << error * 100 << '\n';
        // a kind without a cachable probability is never cachable
        cachable += likely[i] * std::max(contents[i]->cachable(), 0.0);
        // The mean size is estimated by sampling the distribution, then weighted by the kind's
        // likely share.
        const AggrStat sizes = rndDistrStat(contents[i]->size(), 1, 10000);
        size += likely[i] * (sizes.count() > 0 ? sizes.mean() : -1);
    }
    os << "expected average cachability: " << cachable * 100 << "%\n";
    os << "expected average object size: " << size << "Bytes" << endc;
}
