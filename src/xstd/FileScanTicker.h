// Hooks through which the application follows and can stop a scan's dispatch.
#ifndef TYXA_XSTD_FILESCANTICKER_H
#define TYXA_XSTD_FILESCANTICKER_H

class FileScanTicker {
public:
    virtual ~FileScanTicker() = default;

    // the sweep found readyCount scan indexes to look at (negative on error)
    virtual void beginCycle(int readyCount) = 0;
    virtual void endCycle() = 0;
    // after each dispatched descriptor; false skips the rest of the scan's dispatch
    virtual bool tick() = 0;
};

#endif
