// Intrusive doubly linked list of items that derive from QueueItem, newest at the front.
#ifndef TYXA_XSTD_QUEUE_H
#define TYXA_XSTD_QUEUE_H

#include "xstd/Assert.h"
#include "xstd/QueueItem.h"

#include <cstdint>

// A circular list around a sentinel of the queue's own. The queue does not own
// its items and leaves them linked when destroyed: owners unlink them first.
template <class Item, class Owner = void> class Queue {
public:
    explicit Queue(Owner *anOwner = nullptr) : theOwner(anOwner) {
        theHead.theNext = theHead.thePrev = &theHead;
    }
    Queue(const Queue &) = delete;
    Queue &operator=(const Queue &) = delete;

    Owner *owner() const { return theOwner; }
    int count() const { return theCount; }
    bool empty() const { return theCount == 0; }

    // the newest and the oldest item, null when empty
    Item *front() const { return itemAt(theHead.theNext); }
    Item *back() const { return itemAt(theHead.thePrev); }
    // the neighbour of a queued item toward the back / front, null past the end
    Item *behind(const Item *i) const { return itemAt(link(i)->theNext); }
    Item *before(const Item *i) const { return itemAt(link(i)->thePrev); }

    // adds an isolated item at the front
    void enqueue(Item *i);
    // unlinks a queued item, isolating it again
    void dequeue(Item *i);

private:
    static const QueueItem *link(const Item *i) { return i; }
    Item *itemAt(QueueItem *qi) const { return qi == &theHead ? nullptr : static_cast<Item *>(qi); }

    QueueItem theHead;
    int32_t theCount = 0;
    Owner *theOwner;
};

template <class Item, class Owner> void Queue<Item, Owner>::enqueue(Item *i) {
    Assert(i->isolated());
    QueueItem *const qi = i;
    qi->thePrev = &theHead;
    qi->theNext = theHead.theNext;
    theHead.theNext->thePrev = qi;
    theHead.theNext = qi;
    ++theCount;
}

template <class Item, class Owner> void Queue<Item, Owner>::dequeue(Item *i) {
    Assert(theCount > 0);
    // an isolated item has no neighbours to join
    Assert(!i->isolated());
    QueueItem *const qi = i;
    qi->thePrev->theNext = qi->theNext;
    qi->theNext->thePrev = qi->thePrev;
    qi->theNext = qi->thePrev = nullptr;
    --theCount;
}

#endif
