// Walks the real addresses behind one name of the address map.
#ifndef TYXA_RUNTIME_ADDRMAPITER_H
#define TYXA_RUNTIME_ADDRMAPITER_H

class AddrMap;
class NetAddr;

class AddrMapIter {
public:
    AddrMapIter(const AddrMap &aMap, int aNameIdx) : theMap(aMap), theNameIdx(aNameIdx) {}

    bool atEnd() const;
    const NetAddr &addr() const;
    const NetAddr &name() const;

    AddrMapIter &operator++() {
        ++thePos;
        return *this;
    }

private:
    const AddrMap &theMap;
    int theNameIdx;
    int thePos = 0;
};

#endif
