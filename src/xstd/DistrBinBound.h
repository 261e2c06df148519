// One end of a table-distribution bin: a value that is closed, open above or open below.
#ifndef TYXA_XSTD_DISTRBINBOUND_H
#define TYXA_XSTD_DISTRBINBOUND_H

class DistrBinBound {
public:
    enum Kind { bkOpenBelow = -1, bkClosed = 0, bkOpenAbove = 1 };

    DistrBinBound(double aValue, Kind aKind) : theValue(aValue), theKind(aKind) {}

    double value() const { return theValue; }
    Kind kind() const { return theKind; }

private:
    double theValue;
    Kind theKind;
};

// At equal values an open-above bound sorts before a closed one, a closed before an open-below.
inline bool operator<=(const DistrBinBound &a, const DistrBinBound &b) {
    if (a.value() < b.value())
        return true;
    if (a.value() > b.value())
        return false;
    return a.kind() == b.kind() || a.kind() == DistrBinBound::bkOpenAbove ||
           (a.kind() == DistrBinBound::bkClosed && b.kind() == DistrBinBound::bkOpenBelow);
}

#endif
