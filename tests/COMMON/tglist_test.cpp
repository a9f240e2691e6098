/*
 * Tests TGList<std::string> through its cursor and its Walk. add_tail, add_head and add_after link
 * nodes without moving the current node (Act). to_head, succ and copy_item step through the list,
 * and act_delete, delete_node and delete_all unlink nodes. push_state and pop_state save and
 * restore the cursor in two slots. Walk keeps a position of its own. The Items helper reads the
 * list with the list's own cursor and checks every link. The death tests match the exact error
 * text each misuse prints.
 */
#include "COMMON/tglist.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

typedef TGList<std::string> CNameList;

// The items by the program's own walk, after checking that the links agree with
// each other, with the ends and with the count.
std::vector<std::string> Items(CNameList &list)
{
    // Items saves the caller's cursor first, so it uses one of the two saved slots; a caller must
    // leave one slot free before calling it.
    list.push_state();
    list.to_head();
    const CNameList::t_node *previous = nullptr;
    // Following next from the head, each node's prev must be the node visited just before it, and
    // the head's prev must be null.
    for (const CNameList::t_node *node = list.Act(); node; node = node->next) {
        EXPECT_EQ(node->prev, previous);
        previous = node;
    }
    std::vector<std::string> items;
    // Stepping exactly num times from the head must end past the tail, where Act is null.
    for (int i = list.num(); i > 0; --i) {
        items.push_back(list.copy_item());
        list.succ();
    }
    EXPECT_EQ(list.Act(), nullptr) << "the count is larger than the chain";
    list.pop_state();
    return items;
}

typedef std::vector<std::string> Names;

TEST(TGList, AppendToAnEmptyListMakesTheNodeHeadAndTail)
{
    CNameList list;
    CNameList::t_node *node = list.add_tail("a");
    EXPECT_EQ(list.num(), 1);
    // add_tail does not set the cursor, so even the first node leaves Act null until to_head is
    // called.
    EXPECT_EQ(list.Act(), nullptr);
    EXPECT_EQ(node->next, nullptr);
    EXPECT_EQ(node->prev, nullptr);
    list.to_head();
    EXPECT_EQ(list.Act(), node);
}

TEST(TGList, AppendAndPrependLeaveTheCursorAlone)
{
    CNameList list;
    CNameList::t_node *b = list.add_tail("b");
    list.to_head();
    list.add_tail("c");
    list.add_head("a");
    // The cursor stays on b even though a new head and a new tail were linked on either side of
    // it.
    EXPECT_EQ(list.Act(), b);
    EXPECT_EQ(Items(list), (Names{"a", "b", "c"}));

    CNameList prepended;
    prepended.add_head("z");
    prepended.add_head("y");
    EXPECT_EQ(Items(prepended), (Names{"y", "z"}));
}

TEST(TGList, InsertAfterANodeKeepsTheOrderAndTheCursor)
{
    CNameList list;
    CNameList::t_node *a = list.add_tail("a");
    CNameList::t_node *c = list.add_tail("c");
    list.to_head();
    list.add_after(a, "b");
    CNameList::t_node *d = list.add_after(c, "d");
    EXPECT_EQ(Items(list), (Names{"a", "b", "c", "d"}));
    EXPECT_EQ(list.Act(), a);
    // Adding after the tail makes the new node the tail, and the add_tail that follows depends on
    // that.
    EXPECT_EQ(d->next, nullptr) << "after the tail: the new tail";
    list.add_tail("e");
    EXPECT_EQ(Items(list), (Names{"a", "b", "c", "d", "e"}));
}

TEST(TGList, ActDeleteUnlinksTheCurrentNodeWhereverItStands)
{
    const struct {
        int position;
        Names left;
    } cases[] = {
        {0, {"b", "c"}},  // the next node becomes the head
        {1, {"a", "c"}},
        {2, {"a", "b"}},  // the previous node becomes the tail
    };
    // Each case builds a fresh three-node list and deletes the node at one position, so deleting
    // the head, a middle node and the tail are each covered.
    for (const auto &c : cases) {
        CNameList list;
        for (const char *name : {"a", "b", "c"})
            list.add_tail(name);
        list.to_head();
        for (int i = 0; i < c.position; ++i)
            list.succ();
        list.act_delete();
        // act_delete leaves no current node; it does not move the cursor to a neighbour.
        EXPECT_EQ(list.Act(), nullptr);
        EXPECT_EQ(list.num(), 2);
        EXPECT_EQ(Items(list), c.left) << "deleting position " << c.position;
        list.add_tail("d");  // the ends are still right
        list.add_head("0");
        Names expected = c.left;
        expected.insert(expected.begin(), "0");
        expected.push_back("d");
        EXPECT_EQ(Items(list), expected);
    }
}

TEST(TGList, ActDeleteOfTheOnlyNodeEmptiesTheList)
{
    CNameList list;
    list.add_tail("only");
    list.to_head();
    list.act_delete();
    EXPECT_EQ(list.num(), 0);
    EXPECT_EQ(list.Act(), nullptr);
    list.to_head();
    EXPECT_EQ(list.Act(), nullptr);
    list.add_head("again");
    EXPECT_EQ(Items(list), Names{"again"});
}

TEST(TGList, DeleteNodeKeepsTheCursorOnAnotherNode)
{
    CNameList list;
    CNameList::t_node *a = list.add_tail("a");
    CNameList::t_node *b = list.add_tail("b");
    list.add_tail("c");
    list.to_head();
    list.delete_node(b);
    EXPECT_EQ(list.Act(), a);
    EXPECT_EQ(Items(list), (Names{"a", "c"}));

    list.delete_node(a);  // the current node itself: no cursor afterwards
    EXPECT_EQ(list.Act(), nullptr);
    EXPECT_EQ(Items(list), Names{"c"});
}

TEST(TGList, DeleteAllEmptiesTheListAndLeavesItUsable)
{
    CNameList list;
    for (const char *name : {"a", "b", "c"})
        list.add_tail(name);
    list.to_head();
    list.delete_all();
    EXPECT_EQ(list.num(), 0);
    EXPECT_EQ(list.Act(), nullptr);
    list.add_tail("d");
    EXPECT_EQ(Items(list), Names{"d"});
}

TEST(TGList, NestedWalksLeaveTheOuterCursorIntact)
{
    CNameList list;
    for (const char *name : {"a", "b", "c"})
        list.add_tail(name);
    Names seen;
    // The outer walk advances before the inner one runs, so the cursor that the inner pop_state
    // restores is already on the next outer node.
    list.push_state();
    list.to_head();
    for (int i = list.num(); i > 0; --i) {
        std::string outer = list.copy_item();
        list.succ();
        // A handler walking the list it is called from.
        list.push_state();
        list.to_head();
        for (int j = list.num(); j > 0; --j) {
            seen.push_back(outer + list.copy_item());
            list.succ();
        }
        list.pop_state();
    }
    list.pop_state();
    // Three outer items times three inner items give nine pairs, in list order.
    EXPECT_EQ(seen, (Names{"aa", "ab", "ac", "ba", "bb", "bc", "ca", "cb", "cc"}));
}

TEST(TGList, PopStatePutsBackTheCursorsInReverseOrder)
{
    CNameList list;
    CNameList::t_node *a = list.add_tail("a");
    CNameList::t_node *b = list.add_tail("b");
    list.to_head();
    list.push_state();
    list.succ();
    // The saved cursors form a stack: the first push holds a and the second holds b, and they come
    // back last in, first out.
    list.push_state();
    list.succ();
    list.pop_state();
    EXPECT_EQ(list.Act(), b);
    list.pop_state();
    EXPECT_EQ(list.Act(), a);
}

// A walk keeps its own place: walks nest deeper than the two saved cursors allow,
// and neither the cursor nor the saved cursors move.
TEST(TGList, WalksNestToAnyDepthAndLeaveTheCursorAlone)
{
    CNameList list;
    CNameList::t_node *a = list.add_tail("a");
    list.add_tail("b");
    list.to_head();
    list.push_state();
    list.push_state();  // the saved cursors are all taken
    Names seen;
    std::function<void(int, const std::string &)> walk = [&](int depth, const std::string &prefix) {
        // Each Walk holds its own position and uses neither Act nor the saved slots, so recursion
        // four levels deep works while both slots are full.
        CNameList::Walk inner(list);
        std::string item;
        while (inner.Next(&item)) {
            if (depth == 1)
                seen.push_back(prefix + item);
            else
                walk(depth - 1, prefix + item);
        }
    };
    // Four levels over two items give 2^4 = 16 strings, running from "aaaa" to "bbbb".
    walk(4, "");
    EXPECT_EQ(seen.size(), 16u);
    EXPECT_EQ(seen.front(), "aaaa");
    EXPECT_EQ(seen.back(), "bbbb");
    EXPECT_EQ(list.Act(), a);
    list.pop_state();
    list.pop_state();
    EXPECT_EQ(list.Act(), a);
}

// A node taken out during a walk is never visited after; the walk goes on past it,
// and a list emptied under a walk ends it.
TEST(TGList, AWalkStepsPastNodesDeletedUnderIt)
{
    CNameList list;
    list.add_tail("a");
    CNameList::t_node *b = list.add_tail("b");
    list.add_tail("c");
    Names seen;
    {
        CNameList::Walk walk(list);
        std::string item;
        while (walk.Next(&item)) {
            seen.push_back(item);
            if (item == "a") {
                CNameList::Walk inner(list);  // an inner walk about to visit b as well
                std::string first;
                ASSERT_TRUE(inner.Next(&first));
                // b is deleted while both walks could still reach it. The inner walk's next step
                // gives c, and the outer walk later skips b as well.
                list.delete_node(b);
                ASSERT_TRUE(inner.Next(&first));
                EXPECT_EQ(first, "c");
            }
        }
    }
    EXPECT_EQ(seen, (Names{"a", "c"}));

    Names emptied;
    CNameList::Walk walk(list);
    std::string item;
    while (walk.Next(&item)) {
        emptied.push_back(item);
        // Emptying the list inside the walk makes the next call to Next return false after only
        // "a".
        list.delete_all();
    }
    EXPECT_EQ(emptied, Names{"a"});
}

TEST(TGListDeathTest, StateStackHoldsTwoCursors)
{
    CNameList list;
    list.push_state();
    list.push_state();
    // A third push goes past the two slots and dies with the overflow message; a third pop after
    // two pops dies with the underflow message.
    EXPECT_DEATH(list.push_state(), "TGList_error: state stack overflow");
    list.pop_state();
    list.pop_state();
    EXPECT_DEATH(list.pop_state(), "TGList_error: state stack underflow");
}

TEST(TGListDeathTest, CursorOperationsWithoutACurrentNodeAreFatal)
{
    CNameList list;
    EXPECT_DEATH(list.copy_item(), "TGList_error: copy_item\\(\\): Act==NULL");
    EXPECT_DEATH(list.succ(), "TGList_error: succ\\(\\): Act==NULL");
    EXPECT_DEATH(list.act_delete(), "TGList_error: act_delete\\(\\): Act==NULL");
    // delete_node with a null node fails with the same message as act_delete.
    EXPECT_DEATH(list.delete_node(nullptr), "TGList_error: act_delete\\(\\): Act==NULL");

    list.add_tail("a");
    list.to_head();
    list.succ();  // past the tail
    EXPECT_DEATH(list.copy_item(), "TGList_error: copy_item\\(\\): Act==NULL");
}

TEST(TGListDeathTest, ASavedCursorDoesNotOutliveItsNode)
{
    const struct {
        const char *what;
        void (*remove)(CNameList &list, CNameList::t_node *node);
    } cases[] = {
        {"delete_node", [](CNameList &list, CNameList::t_node *node) { list.delete_node(node); }},
        {"delete_all", [](CNameList &list, CNameList::t_node *) { list.delete_all(); }},
    };
    for (const auto &c : cases) {
        CNameList list;
        list.add_tail("a");
        CNameList::t_node *b = list.add_tail("b");
        list.to_head();
        list.succ();
        list.push_state();
        // The saved cursor points at b. Removing b with either call must clear the saved copy too,
        // so pop_state gives back a null cursor rather than a freed node.
        c.remove(list, b);
        list.pop_state();
        EXPECT_EQ(list.Act(), nullptr) << c.what;
        EXPECT_DEATH(list.copy_item(), "TGList_error: copy_item\\(\\): Act==NULL") << c.what;
    }
}

}  // namespace
