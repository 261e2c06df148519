// The part of a transaction that attaches to a distribution point, as its reader or writer.
#ifndef TYXA_PROXY_DISTRPOINTUSER_H
#define TYXA_PROXY_DISTRPOINTUSER_H

class DistrPoint;

// The point sets and clears theDistrPoint as the user attaches and leaves.
class DistrPointUser {
public:
    DistrPointUser() = default;
    DistrPointUser(const DistrPointUser &) = delete;
    DistrPointUser &operator=(const DistrPointUser &) = delete;
    // a user leaves its point before it goes
    virtual ~DistrPointUser();

    // transactions put their full reset here; a user is reset detached
    virtual void reset();

    DistrPoint *theDistrPoint = nullptr;
};

#endif
