#pragma once

#include "COMMON/reporters.h"
#include "COMMON/tglist.h"

#include <cstring>
#include <new>

// One node of a TSearchTree. A node never changes its item, so owners keep it as the
// handle of their entry until they remove that entry.
template <typename T>
struct t_tree_node {
    T item;
    t_tree_node *left;
    t_tree_node *right;
    t_tree_node *parent;
};

// The ordering of the program's name indexes: byte-wise and case-sensitive, always
// -1, 0 or 1 (the trees branch on exactly -1, and strcmp may answer any sign).
inline int CompareNames(const char *a, const char *b)
{
    int result = std::strcmp(a, b);
    return (result > 0) - (result < 0);
}

// An unbalanced binary search tree ordered by a comparison given at construction,
// which must return -1, 0 or 1. Items that compare equal are all kept; a search meets
// the earliest inserted of them that is still present first. Removing a node moves
// no item to another node, so every other node handle stays valid.
//
// The tree owns its nodes, never what the items point at: owners free their items
// before they remove the nodes. The walks recurse as deep as the tree is high.
template <typename T>
class TSearchTree {
public:
    typedef t_tree_node<T> t_node;
    // compare(a, b): -1 when a orders before b, 0 when equal, 1 when after.
    typedef int (*t_compare)(const T *a, const T *b);
    typedef void (*t_visit)(const T &item);
    // What ToArray fills: `last` is the index of the last item.
    struct t_array {
        T *data;
        int last;
    };

    explicit TSearchTree(t_compare compare) : m_compare(compare) { ASSERT(compare); }
    virtual ~TSearchTree() { TSearchTree::RemoveAll(); }
    TSearchTree(const TSearchTree &) = delete;
    TSearchTree &operator=(const TSearchTree &) = delete;

    // The node of the first item in order, or none.
    virtual t_node *Min() const { return LeftmostFrom(m_root); }
    // Returns its argument.
    virtual T Identity(T value) const { return value; }
    // A new node holding a copy of the item; none when no node can be allocated.
    virtual t_node *Insert(const T *item);
    // Removes the node (not its item). A null node (an entry whose insertion failed)
    // is ignored.
    virtual void Remove(t_node *node);
    // Removes every node, never the items.
    virtual void RemoveAll();
    // The node of the earliest inserted item equal to the key, or none.
    virtual t_node *Find(const T *key) const { return FindFrom(m_root, key); }
    virtual int Count() const { return CountFrom(m_root); }
    virtual int Height() const { return HeightFrom(m_root); }
    // Appends the items of the subtree, in order, at the tail of the list.
    virtual void ToListFrom(t_node *node, TGList<T> &list) const;
    // Stores the items of the subtree, in order, at array.data[index] onwards.
    virtual void ToArrayFrom(t_node *node, int &index, t_array &array) const;
    virtual void ToList(TGList<T> &list) const { ToListFrom(m_root, list); }
    // Empty tree: returns 1 and leaves the record alone. Otherwise allocates Count()
    // items (the caller releases them with delete[]), fills them in order and sets
    // `last`; returns 0, the record untouched, when the allocation fails.
    virtual int ToArray(t_array &array) const;
    virtual void WalkInOrder(t_visit visit) const { WalkFrom(m_root, Order::In, visit); }
    virtual void WalkPreOrder(t_visit visit) const { WalkFrom(m_root, Order::Pre, visit); }
    virtual void WalkPostOrder(t_visit visit) const { WalkFrom(m_root, Order::Post, visit); }
    // Hangs a new node for the item in the first free place below the node: right of
    // items it orders after, left of all others (equal ones included).
    virtual t_node *InsertFrom(t_node *node, const T *item);
    // Unlinks and frees the node: a lone child takes its place; with two children,
    // its left subtree goes under the leftmost node of its right subtree and the
    // right child takes its place. A node its parent does not link to is a broken
    // tree, an assertion failure.
    virtual void RemoveNode(t_node *node);
    virtual t_node *FindFrom(t_node *node, const T *key) const;
    virtual int CountFrom(const t_node *node) const;
    virtual int HeightFrom(const t_node *node) const;
    virtual t_node *LeftmostFrom(t_node *node) const;
    // An unlinked node, or none when the heap is exhausted.
    virtual t_node *NewNode() { return new (std::nothrow) t_node(); }
    virtual void FreeNode(t_node *node) { delete node; }

    // Where FindWith starts.
    t_node *Root() const { return m_root; }

private:
    enum class Order { In, Pre, Post };

    void WalkFrom(const t_node *node, Order order, t_visit visit) const;
    // The child (or none) takes the node's place under the node's parent.
    void Replace(t_node *node, t_node *child);

    t_node *m_root = nullptr;
    t_compare m_compare;
};

// Searches from a node with a test of a node against a key that answers 0 on a
// match, -1 when the node orders before the key (go right) and anything else to go
// left; the mirror of the tree's own comparison. Lets a name index be searched by
// a bare name.
template <typename T, typename Key, typename Test>
t_tree_node<T> *FindWith(t_tree_node<T> *node, Key key, Test test)
{
    while (node) {
        int result = test(node, key);
        if (result == 0)
            return node;
        node = result == -1 ? node->right : node->left;
    }
    return nullptr;
}

template <typename T>
t_tree_node<T> *TSearchTree<T>::Insert(const T *item)
{
    if (m_root)
        return InsertFrom(m_root, item);
    t_node *node = NewNode();
    if (!node)
        return nullptr;
    *node = t_node{*item, nullptr, nullptr, nullptr};
    m_root = node;
    return node;
}

template <typename T>
void TSearchTree<T>::Remove(t_node *node)
{
    if (node)
        RemoveNode(node);
}

template <typename T>
void TSearchTree<T>::RemoveAll()
{
    while (m_root)
        RemoveNode(m_root);
}

template <typename T>
void TSearchTree<T>::ToListFrom(t_node *node, TGList<T> &list) const
{
    if (!node)
        return;
    ToListFrom(node->left, list);
    list.add_tail(node->item);
    ToListFrom(node->right, list);
}

template <typename T>
void TSearchTree<T>::ToArrayFrom(t_node *node, int &index, t_array &array) const
{
    if (!node)
        return;
    ToArrayFrom(node->left, index, array);
    array.data[index++] = node->item;
    ToArrayFrom(node->right, index, array);
}

template <typename T>
int TSearchTree<T>::ToArray(t_array &array) const
{
    if (!m_root)
        return 1;
    int count = Count();
    T *data = new (std::nothrow) T[count];
    if (!data)
        return 0;
    array.data = data;
    array.last = count - 1;
    int index = 0;
    ToArrayFrom(m_root, index, array);
    return 1;
}

template <typename T>
t_tree_node<T> *TSearchTree<T>::InsertFrom(t_node *node, const T *item)
{
    for (;;) {
        t_node *&link = m_compare(item, &node->item) > 0 ? node->right : node->left;
        if (!link) {
            t_node *fresh = NewNode();
            if (!fresh)
                return nullptr;
            *fresh = t_node{*item, nullptr, nullptr, node};
            link = fresh;
            return fresh;
        }
        node = link;
    }
}

template <typename T>
void TSearchTree<T>::RemoveNode(t_node *node)
{
    if (!node->left) {
        Replace(node, node->right);
    } else if (!node->right) {
        Replace(node, node->left);
    } else {
        t_node *leftmost = LeftmostFrom(node->right);
        leftmost->left = node->left;
        node->left->parent = leftmost;
        Replace(node, node->right);
    }
    FreeNode(node);
}

template <typename T>
void TSearchTree<T>::Replace(t_node *node, t_node *child)
{
    t_node *parent = node->parent;
    if (!parent) {
        ASSERT(m_root == node);
        m_root = child;
    } else if (parent->left == node) {
        parent->left = child;
    } else {
        ASSERT(parent->right == node);
        parent->right = child;
    }
    if (child)
        child->parent = parent;
}

template <typename T>
t_tree_node<T> *TSearchTree<T>::FindFrom(t_node *node, const T *key) const
{
    while (node) {
        int result = m_compare(key, &node->item);
        if (result == 0)
            return node;
        node = result == -1 ? node->left : node->right;
    }
    return nullptr;
}

template <typename T>
int TSearchTree<T>::CountFrom(const t_node *node) const
{
    return node ? 1 + CountFrom(node->left) + CountFrom(node->right) : 0;
}

template <typename T>
int TSearchTree<T>::HeightFrom(const t_node *node) const
{
    if (!node)
        return 0;
    int left = HeightFrom(node->left);
    int right = HeightFrom(node->right);
    return 1 + (left > right ? left : right);
}

template <typename T>
t_tree_node<T> *TSearchTree<T>::LeftmostFrom(t_node *node) const
{
    if (!node)
        return nullptr;
    while (node->left)
        node = node->left;
    return node;
}

template <typename T>
void TSearchTree<T>::WalkFrom(const t_node *node, Order order, t_visit visit) const
{
    if (!node)
        return;
    if (order == Order::Pre)
        visit(node->item);
    WalkFrom(node->left, order, visit);
    if (order == Order::In)
        visit(node->item);
    WalkFrom(node->right, order, visit);
    if (order == Order::Post)
        visit(node->item);
}
