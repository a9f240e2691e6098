#pragma once

#include "COMMON/reporters.h"

#include <new>

// One node of a TGList. Owners keep the node that add_tail or add_head returned as
// the handle of their item, and delete exactly that node later with delete_node.
template <typename T>
struct t_list_node {
    T item;
    t_list_node *next;
    t_list_node *prev;
};

// A doubly linked list with a built-in cursor (`Act`) and a two-deep stack of saved
// cursors. The list owns its nodes, never what the items point at.
//
// The program walks a list as
//     list.push_state(); list.to_head();
//     for (int i = list.num(); i > 0; --i) { T item = list.copy_item(); list.succ(); ... }
//     list.pop_state();
// so that a handler that walks the same list again leaves the outer walk's cursor
// as it was. At most two walks may be nested on one list that way. Walks whose
// handlers may start a nested main loop (which walks the same lists again, as deep
// as it likes) use a TGList::Walk instead: it keeps its own place, not the list's.
//
// Out of memory, a third nested push_state, a pop_state with nothing saved and a
// cursor operation without a current node end the program through FatalListError.
template <typename T>
class TGList {
public:
    typedef t_list_node<T> t_node;

    TGList() = default;
    ~TGList() { delete_all(); }
    TGList(const TGList &) = delete;
    TGList &operator=(const TGList &) = delete;

    // Append: a new node with a copy of the item at the tail. The cursor stays.
    t_node *add_tail(const T &item);
    // Prepend: a new node with a copy of the item at the head. The cursor stays.
    t_node *add_head(const T &item);
    // A new node with a copy of the item right after the given node of this list,
    // for lists that keep an order of their own. The cursor stays.
    t_node *add_after(t_node *node, const T &item);

    // The cursor to the first node (none for an empty list).
    void to_head() { m_act = m_head; }
    // The item at the cursor.
    T copy_item() const;
    // The cursor to the next node (none after the tail).
    void succ();
    // Unlinks and frees the node at the cursor; the cursor is left on no node.
    void act_delete();
    // Unlinks and frees the given node; the cursor stays where it was unless it was
    // on that node.
    void delete_node(t_node *node);
    // Frees every node; no cursor afterwards. The state depth is kept so that the
    // push_state and pop_state of a walk still pair up.
    void delete_all();

    // Saves the cursor (at most two saved at once).
    void push_state();
    // Puts the last saved cursor back.
    void pop_state();

    // A walk over the list in order that keeps its own place, so walks nest to any
    // depth and leave the cursor and the saved cursors alone. A node unlinked during
    // the walk is never visited after; the walk goes on with the node after it.
    // Walks live on the stack and end in the reverse order they began.
    class Walk {
    public:
        // The list points at the walk only while the walk lives: its destructor takes the
        // pointer back. GCC's optimiser sees the store and not the destructor's undoing.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
        explicit Walk(TGList &list) : m_list(list), m_next(list.m_head), m_outer(list.m_walks)
        {
            list.m_walks = this;
        }
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic pop
#endif
        ~Walk() { m_list.m_walks = m_outer; }
        Walk(const Walk &) = delete;
        Walk &operator=(const Walk &) = delete;

        // The next item into *item; false at the end.
        bool Next(T *item)
        {
            if (!m_next)
                return false;
            *item = m_next->item;
            m_next = m_next->next;
            return true;
        }

    private:
        friend class TGList;
        TGList &m_list;
        t_node *m_next;
        Walk *m_outer;
    };

    // The number of nodes.
    int num() const { return m_count; }
    // The node at the cursor, or none.
    t_node *Act() const { return m_act; }

private:
    static constexpr int kStateStackDepth = 2;

    t_node *NewNode(const T &item, t_node *next, t_node *prev);
    // A saved cursor must never outlive its node: popping it would revive a freed
    // node. It is cleared instead, so a later cursor operation fails cleanly.
    void ForgetSavedCursor(const t_node *node);
    // Walks about to visit the node move on to the one after it.
    void StepWalksPast(const t_node *node);

    t_node *m_head = nullptr;
    t_node *m_tail = nullptr;
    t_node *m_act = nullptr;
    int m_count = 0;
    int m_depth = 0;
    t_node *m_saved[kStateStackDepth] = {};
    Walk *m_walks = nullptr;
};

template <typename T>
t_list_node<T> *TGList<T>::NewNode(const T &item, t_node *next, t_node *prev)
{
    t_node *node = new (std::nothrow) t_node{item, next, prev};
    if (!node)
        FatalListError(this, "%s", "TGList_error: out of memory");
    return node;
}

template <typename T>
t_list_node<T> *TGList<T>::add_tail(const T &item)
{
    t_node *node = NewNode(item, nullptr, m_tail);
    if (m_tail)
        m_tail->next = node;
    else
        m_head = node;
    m_tail = node;
    ++m_count;
    return node;
}

template <typename T>
t_list_node<T> *TGList<T>::add_head(const T &item)
{
    t_node *node = NewNode(item, m_head, nullptr);
    if (m_head)
        m_head->prev = node;
    else
        m_tail = node;
    m_head = node;
    ++m_count;
    return node;
}

template <typename T>
t_list_node<T> *TGList<T>::add_after(t_node *node, const T &item)
{
    if (node == m_tail)
        return add_tail(item);
    t_node *added = NewNode(item, node->next, node);
    node->next->prev = added;
    node->next = added;
    ++m_count;
    return added;
}

template <typename T>
T TGList<T>::copy_item() const
{
    if (!m_act)
        FatalListError(this, "%s", "TGList_error: copy_item(): Act==NULL");
    return m_act->item;
}

template <typename T>
void TGList<T>::succ()
{
    if (!m_act)
        FatalListError(this, "%s", "TGList_error: succ(): Act==NULL");
    m_act = m_act->next;
}

template <typename T>
void TGList<T>::act_delete()
{
    if (!m_act)
        FatalListError(this, "%s", "TGList_error: act_delete(): Act==NULL");
    t_node *node = m_act;
    if (node->prev)
        node->prev->next = node->next;
    else
        m_head = node->next;
    if (node->next)
        node->next->prev = node->prev;
    else
        m_tail = node->prev;
    ForgetSavedCursor(node);
    StepWalksPast(node);
    delete node;
    --m_count;
    m_act = nullptr;
}

template <typename T>
void TGList<T>::delete_node(t_node *node)
{
    t_node *saved = m_act;
    m_act = node;
    act_delete();
    if (saved != node)
        m_act = saved;
}

template <typename T>
void TGList<T>::delete_all()
{
    t_node *node = m_head;
    while (node) {
        t_node *next = node->next;
        delete node;
        node = next;
    }
    m_head = m_tail = m_act = nullptr;
    m_count = 0;
    for (t_node *&saved : m_saved)
        saved = nullptr;
    for (Walk *walk = m_walks; walk; walk = walk->m_outer)
        walk->m_next = nullptr;
}

template <typename T>
void TGList<T>::push_state()
{
    if (m_depth > kStateStackDepth - 1)
        FatalListError(this, "%s", "TGList_error: state stack overflow");
    m_saved[m_depth++] = m_act;
}

template <typename T>
void TGList<T>::pop_state()
{
    if (m_depth < 1)
        FatalListError(this, "%s", "TGList_error: state stack underflow");
    m_act = m_saved[--m_depth];
}

template <typename T>
void TGList<T>::ForgetSavedCursor(const t_node *node)
{
    for (int i = 0; i < m_depth; ++i)
        if (m_saved[i] == node)
            m_saved[i] = nullptr;
}

template <typename T>
void TGList<T>::StepWalksPast(const t_node *node)
{
    for (Walk *walk = m_walks; walk; walk = walk->m_outer)
        if (walk->m_next == node)
            walk->m_next = node->next;
}
