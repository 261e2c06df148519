// The hot position of an object world: where the names most likely to be repeated end.
#ifndef TYXA_RUNTIME_HOTSET_H
#define TYXA_RUNTIME_HOTSET_H

#include <cstdint>

// Always 0 <= pos() <= the world's size.
class HotSet {
public:
    int32_t pos() const { return thePos; }
    void pos(int32_t aPos) { thePos = aPos; }

    void reset() { thePos = 0; }
    // Follows the world's growth: half the size while the working set is open; a new
    // position among the newest wss names once the old one fell out of a frozen set.
    void syncPos(int32_t size, int32_t wss);

private:
    int32_t thePos = 0;
};

#endif
