// The links that let an object sit in a Queue.
#ifndef TYXA_XSTD_QUEUEITEM_H
#define TYXA_XSTD_QUEUEITEM_H

template <class Item, class Owner> class Queue;

// Both links are null while the item is in no queue.
class QueueItem {
public:
    QueueItem() = default;
    // a copy is in no queue, and assignment keeps the item where it is
    QueueItem(const QueueItem &) {}
    QueueItem &operator=(const QueueItem &) { return *this; }

    bool isolated() const { return !theNext && !thePrev; }

private:
    template <class Item, class Owner> friend class Queue;

    QueueItem *theNext = nullptr; // toward the back of the queue
    QueueItem *thePrev = nullptr; // toward the front of the queue
};

#endif
