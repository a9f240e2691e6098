/*
 * Tests CompareNames, the byte-wise name order, and TSearchTree, a binary search tree with parent
 * links that keeps equal items. The fixed tests cover finding among equal items, the three walk
 * orders, list and array export, removal that relinks nodes instead of moving items, and an
 * allocator that fails. TSearchTreeRandom then runs 3000 random inserts and removals over 24 keys.
 * After each step it checks links, order, count, handles and Find against a std::multiset and a
 * queue of ids per key.
 */
#include "COMMON/search_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// A name index as the servers keep it: the items point at names owned elsewhere.
typedef TSearchTree<const char *> CNameTree;

// The comparator receives pointers to items, and each item is itself a name pointer, so both are
// dereferenced once.
int CompareNameItems(const char *const *a, const char *const *b)
{
    return CompareNames(*a, *b);
}

// FindWith compares a node with a bare key, so searching needs no item built for the purpose.
int CompareNodeToName(const t_tree_node<const char *> *node, const char *name)
{
    return CompareNames(node->item, name);
}

// Walk callbacks get no context, so visits are collected in this global, and each test clears it
// first.
std::vector<std::string> g_visited;

void Visit(const char *const &name)
{
    g_visited.push_back(name);
}

TEST(CompareNames, AnswersOnlyMinusOneZeroOrOne)
{
    const struct {
        const char *a;
        const char *b;
        int expected;
    } cases[] = {
        {"a", "a", 0},         {"a", "z", -1},        {"z", "a", 1},
        {"", "abc", -1},       {"abc", "ab", 1},      {"Mesh", "mesh", -1},  // case-sensitive
        {"\xe9t", "zt", 1},   // bytes compare unsigned
    };
    for (const auto &c : cases)
        EXPECT_EQ(CompareNames(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(TSearchTree, EqualNamesAreKeptAndTheFirstInsertedIsFound)
{
    char b[] = "b", a1[] = "a", c[] = "c", a2[] = "a";
    CNameTree tree(CompareNameItems);
    // b, a1, c and a2 are separate arrays, so the two "a" items can be told apart by address; the
    // node keeps that address after the loop variable is gone.
    for (const char *name : {b, a1, c, a2})
        tree.Insert(&name);

    g_visited.clear();
    tree.WalkInOrder(Visit);
    EXPECT_EQ(g_visited, (std::vector<std::string>{"a", "a", "b", "c"}));

    const char *key = "a";
    ASSERT_NE(tree.Find(&key), nullptr);
    // Of the equal items, the test expects a1, the one inserted first, from both Find and
    // FindWith.
    EXPECT_EQ(tree.Find(&key)->item, a1);
    ASSERT_NE(FindWith(tree.Root(), "a", CompareNodeToName), nullptr);
    EXPECT_EQ(FindWith(tree.Root(), "a", CompareNodeToName)->item, a1);

    const char *missing = "ab";
    EXPECT_EQ(tree.Find(&missing), nullptr);
    EXPECT_EQ(FindWith(tree.Root(), "ab", CompareNodeToName), nullptr);
}

TEST(TSearchTree, WalksVisitInTheirOwnOrder)
{
    // d
    // b   f
    // a c e g
    CNameTree tree(CompareNameItems);
    for (const char *name : {"d", "b", "f", "a", "c", "e", "g"})
        tree.Insert(&name);
    // Inserted level by level, the seven keys form a full tree of height 3, which fixes the walk
    // orders below.
    EXPECT_EQ(tree.Count(), 7);
    EXPECT_EQ(tree.Height(), 3);
    EXPECT_STREQ(tree.Min()->item, "a");

    const struct {
        void (CNameTree::*walk)(CNameTree::t_visit) const;
        const char *expected;
    } cases[] = {
        {&CNameTree::WalkInOrder, "abcdefg"},
        {&CNameTree::WalkPreOrder, "dbacfeg"},
        {&CNameTree::WalkPostOrder, "acbegfd"},
    };
    for (const auto &c : cases) {
        g_visited.clear();
        (tree.*c.walk)(Visit);
        std::string order;
        for (const std::string &name : g_visited)
            order += name;
        EXPECT_EQ(order, c.expected);
    }

    TGList<const char *> list;
    tree.ToList(list);
    std::string listed;
    list.to_head();
    // The list is walked by count from its head: copy_item reads the current item and succ moves
    // on.
    for (int i = list.num(); i > 0; --i) {
        listed += list.copy_item();
        list.succ();
    }
    EXPECT_EQ(listed, "abcdefg");
}

TEST(TSearchTree, RemovingANodeWithTwoChildrenMovesNoOtherItem)
{
    CNameTree tree(CompareNameItems);
    std::map<std::string, CNameTree::t_node *> handles;
    for (const char *name : {"d", "b", "f", "a", "c", "e", "g"})
        handles[name] = tree.Insert(&name);

    // d has two children; e, the leftmost node under f, becomes the new parent of b's subtree, and
    // no item moves between nodes.
    tree.Remove(handles["d"]);
    handles.erase("d");

    // The right child takes the root's place; the left subtree hangs under "e".
    EXPECT_EQ(tree.Root(), handles["f"]);
    EXPECT_EQ(tree.Root()->parent, nullptr);
    EXPECT_EQ(handles["e"]->left, handles["b"]);
    EXPECT_EQ(handles["b"]->parent, handles["e"]);
    // Every handle still holds its own name, so node pointers held outside the tree stay valid
    // across a removal.
    for (const auto &entry : handles)
        EXPECT_EQ(entry.first, entry.second->item);
    g_visited.clear();
    tree.WalkInOrder(Visit);
    EXPECT_EQ(g_visited, (std::vector<std::string>{"a", "b", "c", "e", "f", "g"}));
}

TEST(TSearchTree, RemoveOfNoNodeIsIgnored)
{
    CNameTree tree(CompareNameItems);
    const char *name = "a";
    tree.Insert(&name);
    tree.Remove(nullptr);
    EXPECT_EQ(tree.Count(), 1);
}

TEST(TSearchTree, ToArrayOfAnEmptyTreeLeavesTheRecordAlone)
{
    CNameTree tree(CompareNameItems);
    const char *sentinel[1] = {"untouched"};
    // t_array holds a data pointer and the index of the last slot; for an empty tree ToArray
    // returns 1 and leaves both fields as given.
    CNameTree::t_array array{sentinel, 42};
    EXPECT_EQ(tree.ToArray(array), 1);
    EXPECT_EQ(array.data, sentinel);
    EXPECT_EQ(array.last, 42);
}

TEST(TSearchTree, ToArrayFillsOneSlotPerItemInOrder)
{
    CNameTree tree(CompareNameItems);
    for (const char *name : {"b", "c", "a"})
        tree.Insert(&name);
    CNameTree::t_array array{nullptr, 0};
    ASSERT_EQ(tree.ToArray(array), 1);
    ASSERT_NE(array.data, nullptr);
    // last is an index, so three items give 2; the caller frees the array with delete[].
    EXPECT_EQ(array.last, 2);
    EXPECT_STREQ(array.data[0], "a");
    EXPECT_STREQ(array.data[1], "b");
    EXPECT_STREQ(array.data[2], "c");
    delete[] array.data;
}

// A heap that runs dry after a number of nodes.
class CExhaustedTree : public CNameTree {
public:
    explicit CExhaustedTree(int nodesLeft) : CNameTree(CompareNameItems), m_nodesLeft(nodesLeft) {}
    // Hands out real nodes while the budget lasts, then null, as an exhausted heap would.
    t_node *NewNode() override { return m_nodesLeft-- > 0 ? CNameTree::NewNode() : nullptr; }

private:
    int m_nodesLeft;
};

TEST(TSearchTree, InsertAnswersNoNodeWhenTheHeapIsExhausted)
{
    for (int nodes : {0, 2}) {
        CExhaustedTree tree(nodes);
        for (int i = 0; i < nodes; ++i) {
            const char *name = i ? "a" : "b";
            EXPECT_NE(tree.Insert(&name), nullptr);
        }
        const char *name = "c";
        // A failed allocation makes Insert return null and leaves the count and contents
        // unchanged.
        EXPECT_EQ(tree.Insert(&name), nullptr);
        EXPECT_EQ(tree.Count(), nodes);
        EXPECT_EQ(tree.Find(&name), nullptr);
    }
}

TEST(TSearchTreeDeathTest, ANodeItsParentDoesNotLinkToIsABrokenTree)
{
    CNameTree tree(CompareNameItems);
    const char *b = "b", *a = "a";
    tree.Insert(&b);
    CNameTree::t_node *node = tree.Insert(&a);
    CNameTree::t_node stranger{"x", nullptr, nullptr, nullptr};
    // Remove asserts that a node's parent links back to it, and this parent does not.
    node->parent = &stranger;
    EXPECT_EXIT(tree.Remove(node), ::testing::ExitedWithCode(255), "ASSERTION failed");
    // The assignment above also ran in this process, so the real parent is restored before the
    // tree is destroyed.
    node->parent = tree.Root();
}

// Random inserts and removals over few keys, so that many items compare equal,
// checked after every step against the standard ordered container.
struct t_keyed {
    int key;
    int id;  // unique: tells equal items apart
};

int CompareKeyed(const t_keyed *a, const t_keyed *b)
{
    // (a > b) - (a < b) gives -1, 0 or 1 without a subtraction that could overflow.
    return (a->key > b->key) - (a->key < b->key);
}

class TSearchTreeRandom : public ::testing::Test {
protected:
    typedef TSearchTree<t_keyed> CKeyedTree;

    // Links agree both ways; returns the items in order.
    void CollectInOrder(const CKeyedTree::t_node *node, const CKeyedTree::t_node *parent,
                        std::vector<t_keyed> &items)
    {
        if (!node)
            return;
        // Each child must point back to the node it hangs from; the root's parent is null.
        EXPECT_EQ(node->parent, parent);
        CollectInOrder(node->left, node, items);
        items.push_back(node->item);
        CollectInOrder(node->right, node, items);
    }

    void CheckAgainstReference()
    {
        std::vector<t_keyed> items;
        CollectInOrder(m_tree.Root(), nullptr, items);
        std::vector<int> keys;
        for (size_t i = 0; i < items.size(); ++i) {
            keys.push_back(items[i].key);
            // Each equal item goes left of those before it.
            if (i > 0 && items[i].key == items[i - 1].key) {
                // Ids grow with each insert, so a smaller id after an equal key means newer items
                // come first: for key 5 with ids 3 and then 7, the walk must read 7 before 3.
                ASSERT_LT(items[i].id, items[i - 1].id) << "key " << items[i].key;
            }
        }
        ASSERT_EQ(keys, std::vector<int>(m_reference.begin(), m_reference.end()));
        ASSERT_EQ(m_tree.Count(), static_cast<int>(m_reference.size()));
        for (const auto &handle : m_handles) {
            // Every handle still leads to its own item, so no removal moved an item into another
            // node.
            ASSERT_EQ(handle.second.node->item.id, handle.first);
            ASSERT_EQ(handle.second.node->item.key, handle.second.key);
        }
        for (int key = 0; key < kKeys; ++key) {
            // The id -1 belongs to no item; only the key is compared.
            t_keyed probe{key, -1};
            CKeyedTree::t_node *found = m_tree.Find(&probe);
            const std::deque<int> &ids = m_idsByKey[key];
            if (ids.empty()) {
                ASSERT_EQ(found, nullptr) << "key " << key;
            } else {
                ASSERT_NE(found, nullptr) << "key " << key;
                // Find must return the earliest live insertion for the key, which is the front of
                // its queue.
                ASSERT_EQ(found->item.id, ids.front()) << "key " << key;
            }
        }
    }

    void Insert(int key)
    {
        t_keyed item{key, m_nextId++};
        CKeyedTree::t_node *node = m_tree.Insert(&item);
        ASSERT_NE(node, nullptr);
        m_handles[item.id] = {key, node};
        m_reference.insert(key);
        m_idsByKey[key].push_back(item.id);
    }

    void Remove(int id)
    {
        t_handle handle = m_handles[id];
        m_tree.Remove(handle.node);
        m_handles.erase(id);
        // Erasing through an iterator drops one copy; erase(key) would drop every equal key.
        m_reference.erase(m_reference.find(handle.key));
        std::deque<int> &ids = m_idsByKey[handle.key];
        ids.erase(std::find(ids.begin(), ids.end(), id));
    }

    static constexpr int kKeys = 24;

    struct t_handle {
        int key;
        CKeyedTree::t_node *node;
    };

    CKeyedTree m_tree{CompareKeyed};
    std::multiset<int> m_reference;
    std::map<int, t_handle> m_handles;
    std::map<int, std::deque<int>> m_idsByKey;  // live ids in insertion order
    int m_nextId = 0;
};

TEST_F(TSearchTreeRandom, MatchesAnOrderedMultisetAfterEveryStep)
{
    std::mt19937 random(20240611u);
    for (int step = 0; step < 3000; ++step) {
        // Grow for the first half, then shrink, so both wide and empty trees occur.
        int insertPercent = step < 1500 ? 65 : 35;
        // An empty tree always inserts, so a removal never picks from an empty map.
        if (m_handles.empty() || static_cast<int>(random() % 100) < insertPercent) {
            Insert(static_cast<int>(random() % kKeys));
        } else {
            auto victim = m_handles.begin();
            std::advance(victim, random() % m_handles.size());
            Remove(victim->first);
        }
        CheckAgainstReference();
        // A failed ASSERT only returns from the helper it is in, so the test checks
        // HasFatalFailure itself and stops, naming the step.
        if (HasFatalFailure()) {
            ADD_FAILURE() << "at step " << step;
            return;
        }
    }
    // RemoveAll must leave no root and a count of zero.
    m_tree.RemoveAll();
    EXPECT_EQ(m_tree.Root(), nullptr);
    EXPECT_EQ(m_tree.Count(), 0);
}

}  // namespace
