#pragma once

#include "COMMON/tglist.h"

// Reaching a list's ends by its nodes, so that a caller walking the same list with
// its cursor keeps its place: walk on with node->next and node->prev.

// The first node, or none for an empty list.
template <typename T>
t_list_node<T> *FirstNode(TGList<T> *list)
{
    list->push_state();
    list->to_head();
    t_list_node<T> *node = list->Act();
    list->pop_state();
    return node;
}

// The last node, or none for an empty list.
template <typename T>
t_list_node<T> *LastNode(TGList<T> *list)
{
    t_list_node<T> *node = FirstNode(list);
    while (node && node->next)
        node = node->next;
    return node;
}
