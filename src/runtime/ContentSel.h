// The content kinds of one server, and which of them a request names directly.
#ifndef TYXA_RUNTIME_CONTENTSEL_H
#define TYXA_RUNTIME_CONTENTSEL_H

#include "xstd/Array.h"
#include "xstd/Rnd.h"

#include <memory>

class ContentCfg;
class ContentKindCfg;
class ObjId;
class RndDistr;
class ServerContentCfg;

// Made by the application for each server record and hung on the server's host-map entry.
class ContentSel {
public:
    ContentSel();
    ~ContentSel();

    // A server without contents or direct access, or with a direct-access kind not
    // listed once among its contents, ends the program with exit code -2. The first
    // selection of the process reports the expected content distribution at level 7.
    void configure(const ServerContentCfg &cfg);

    // the direct-access kind of the object as it stands, the same in every program
    ContentCfg *pick(const ObjId &oid);
    // whether the type id is among the server's contents
    bool has(int typeId) const;

private:
    // each direct-access kind's share of the contents
    void calcDirAccProbs(const ServerContentCfg &cfg,
                         const Array<const ContentKindCfg *> &daRecords,
                         const Array<ContentCfg *> &contents, const Array<double> &contProbs,
                         Array<double> &daProbs) const;
    // how likely each content kind is requested, directly or embedded
    void likelyProbs(const Array<ContentCfg *> &contents, const Array<double> &daProbs,
                     Array<double> &likely) const;
    void report(const ServerContentCfg &cfg, const Array<ContentCfg *> &contents,
                const Array<double> &planned, Array<double> likely) const;

    Array<int> theTypes;
    Array<ContentCfg *> theDirectAccess;
    std::unique_ptr<RndDistr> theDirAccSel; // over the indexes of theDirectAccess
    RndGen theRng;                          // reseeded for every pick
};

#endif
