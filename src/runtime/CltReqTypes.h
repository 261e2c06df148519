// The kinds of request a robot sends, and their names in reports.
#ifndef TYXA_RUNTIME_CLTREQTYPES_H
#define TYXA_RUNTIME_CLTREQTYPES_H

enum CltReqType { rqtBasic = 0, rqtIms, rqtReload, rqtEnd };

class CltReqTypes {
public:
    // "Basic", "IMS", "Reload"
    const char *name(int rqt) const;
};

extern const CltReqTypes TheCltReqTypes;

#endif
