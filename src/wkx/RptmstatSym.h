// Response-time driven load control of a phase: the "Rptmstat" record.
#ifndef TYXA_WKX_RPTMSTATSYM_H
#define TYXA_WKX_RPTMSTATSYM_H

#include "wkx/WkxRecSym.h"
#include "xstd/String.h"
#include "xstd/Time.h"

#include <memory>

// Members: sample_dur (time), load_delta (float), rptm_min (time), rptm_max (time).
class RptmstatSym : public WkxRecSym {
public:
    RptmstatSym();
    RptmstatSym(const String &aType, std::shared_ptr<WkxRec> aRec);

    // "Rptmstat", besides what a record accepts
    bool isA(const String &type) const override;
    // the same class over a copy of the members
    std::unique_ptr<SynSym> dupe(const String &type) const override;

    Time sampleDur() const;
    bool loadDelta(double &delta) const;
    Time rptmMin() const;
    Time rptmMax() const;
    // some member asks for load control: a time that is not negative (0 counts)
    // or a load delta
    bool configured() const;
};

#endif
