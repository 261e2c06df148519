// Base of every record that is stored into and loaded from the binary log.
#ifndef TYXA_BASE_LOGSTORABLE_H
#define TYXA_BASE_LOGSTORABLE_H

class ILog;
class OLog;

class LogStorable {
public:
    virtual ~LogStorable();

    virtual void store(OLog &log) const = 0;
    virtual void load(ILog &log) = 0;
};

#endif
