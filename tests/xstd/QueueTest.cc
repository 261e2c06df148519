/*
 * Checks a queue that links items through their QueueItem base instead of storing them, so the
 * test keeps the nodes and the queue only refers to them. New items go in at the front, and any
 * item can be taken out wherever it stands. The tests walk the links in both directions after each
 * kind of change, and run broken rules in child processes, matching the text of the assertion.
 */
#include "xstd/Queue.h"

#include "AssertLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Node : public QueueItem {
    explicit Node(int anId = 0) : id(anId) {}
    int id;
};

// Needs no content: the tests only compare the pointer that the queue hands back.
struct Owner {};

using NodeQueue = Queue<Node, Owner>;

// behind() leads from the newest item towards the oldest and gives null after the last, which ends
// the walk; backToFront() uses the opposite links, so together they show a link mended on one side
// only.
std::vector<int> frontToBack(const NodeQueue &q) {
    std::vector<int> ids;
    for (const Node *n = q.front(); n; n = q.behind(n))
        ids.push_back(n->id);
    return ids;
}

std::vector<int> backToFront(const NodeQueue &q) {
    std::vector<int> ids;
    for (const Node *n = q.back(); n; n = q.before(n))
        ids.push_back(n->id);
    return ids;
}

class QueueTest : public ::testing::Test {
protected:
    // The vector is filled before anything is enqueued. Growing it later could move the nodes in
    // memory while the queue still refers to their old places.
    QueueTest() : q(&owner) {
        for (int i = 0; i < 4; ++i)
            nodes.emplace_back(i + 1);
    }

    void enqueueAll() {
        for (Node &n : nodes)
            q.enqueue(&n);
    }

    Owner owner;
    NodeQueue q;
    std::vector<Node> nodes;
};

TEST_F(QueueTest, EmptyQueueHasNoEnds) {
    EXPECT_TRUE(q.empty());
    EXPECT_EQ(q.count(), 0);
    EXPECT_EQ(q.front(), nullptr);
    EXPECT_EQ(q.back(), nullptr);
    EXPECT_EQ(q.owner(), &owner);
    EXPECT_EQ(Queue<Node>().owner(), nullptr);
}

TEST_F(QueueTest, NewestIsAtTheFront) {
    enqueueAll();
    EXPECT_EQ(q.count(), 4);
    EXPECT_EQ(q.front()->id, 4);
    EXPECT_EQ(q.back()->id, 1);
    EXPECT_EQ(frontToBack(q), (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(backToFront(q), (std::vector<int>{1, 2, 3, 4}));
    for (const Node &n : nodes)
        EXPECT_FALSE(n.isolated());
}

// Takes an item out of the middle and from either end, since each has different neighbours to
// join.
TEST_F(QueueTest, DequeueJoinsTheNeighbours) {
    struct Case {
        const char *where;
        int id;
        std::vector<int> left;
    };
    const Case cases[] = {
        {"middle", 2, {4, 3, 1}},
        {"front", 4, {3, 2, 1}},
        {"back", 1, {4, 3, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        NodeQueue queue;
        std::vector<Node> items{Node(1), Node(2), Node(3), Node(4)};
        for (Node &n : items)
            queue.enqueue(&n);
        // Ids start at 1 and positions at 0, so id 2 is items[1].
        Node &gone = items[c.id - 1];
        queue.dequeue(&gone);
        EXPECT_TRUE(gone.isolated());
        EXPECT_EQ(queue.count(), 3);
        EXPECT_EQ(frontToBack(queue), c.left);
        std::vector<int> reversed(c.left.rbegin(), c.left.rend());
        EXPECT_EQ(backToFront(queue), reversed);
        // an isolated item may join again, at the front
        queue.enqueue(&gone);
        EXPECT_EQ(queue.front(), &gone);
        // Goes by the vector and not by the queue order, so items leave from varying places until
        // none is left.
        for (Node &n : items)
            queue.dequeue(&n);
        EXPECT_TRUE(queue.empty());
        EXPECT_EQ(queue.front(), nullptr);
    }
}

// Links belong to the place of an item and not to its value. Assigning Node(9) to the third node
// therefore changes 4, 3, 2, 1 into 4, 9, 2, 1.
TEST_F(QueueTest, CopyOfAQueuedItemIsInNoQueue) {
    enqueueAll();
    Node copy(nodes[1]);
    EXPECT_TRUE(copy.isolated());
    copy = nodes[2];
    EXPECT_TRUE(copy.isolated());
    nodes[2] = Node(9); // assignment keeps the item linked where it is
    EXPECT_EQ(frontToBack(q), (std::vector<int>{4, 9, 2, 1}));
}

using QueueDeathTest = QueueTest;

// Each statement runs in a child process, so its enqueues do not reach the parent, and q is still
// empty at the start of the next check.
TEST_F(QueueDeathTest, BrokenRulesAbortWithTheirAssertionText) {
    EXPECT_DEATH(
        {
            q.enqueue(&nodes[0]);
            q.enqueue(&nodes[0]);
        },
        assertLine("src/xstd/Queue.h", "i->isolated()"));
    EXPECT_DEATH(
        {
            NodeQueue other;
            q.enqueue(&nodes[0]);
            other.enqueue(&nodes[0]);
        },
        assertLine("src/xstd/Queue.h", "i->isolated()"));
    EXPECT_DEATH(q.dequeue(&nodes[0]), assertLine("src/xstd/Queue.h", "theCount > 0"));
    // One item is queued first so that the check on the count passes and the one on the item
    // itself is reached.
    EXPECT_DEATH(
        {
            q.enqueue(&nodes[0]);
            q.dequeue(&nodes[1]);
        },
        assertLine("src/xstd/Queue.h", "!i->isolated()"));
}

} // namespace
