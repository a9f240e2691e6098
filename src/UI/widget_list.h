#pragma once

#include "COMMON/tglist.h"

// Side lists of widgets (the toolbar's row, the select window's items, the combo's
// waiting items) refer to widgets that someone else owns, so they are only walked,
// searched and pruned here.

// Calls fn(widget) for every entry in order; fn must leave the list as it is.
template <typename T, typename F>
void ForEachListed(TGList<T> &list, F fn)
{
    // fn may be a widget's handler that starts a nested main loop over these lists.
    typename TGList<T>::Walk walk(list);
    T widget;
    while (walk.Next(&widget))
        fn(widget);
}

// The widget's node; null when it is not listed.
template <typename T>
typename TGList<T>::t_node *FindListedNode(TGList<T> &list, T widget)
{
    typename TGList<T>::t_node *found = nullptr;
    list.push_state();
    for (list.to_head(); list.Act() && !found; list.succ())
        if (list.copy_item() == widget)
            found = list.Act();
    list.pop_state();
    return found;
}

// The first listed widget with the id; null when none.
template <typename T>
T FindListedId(TGList<T> &list, int id)
{
    T found = nullptr;
    ForEachListed(list, [id, &found](T widget) {
        if (!found && widget->GetId() == id)
            found = widget;
    });
    return found;
}

// Takes the widget out of the list: 1, or 0 when it was not listed.
template <typename T>
int RemoveListed(TGList<T> &list, T widget)
{
    typename TGList<T>::t_node *node = FindListedNode(list, widget);
    if (node)
        list.delete_node(node);
    return node != nullptr;
}
