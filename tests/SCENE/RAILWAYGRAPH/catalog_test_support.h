#pragma once

#include "COMMON/tglist.h"
#include "support/captured_log.h"
#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The project's hand-written data tree (data/ of the source tree).
inline std::string SampleDataFolder()
{
    return SourceTreePath("data").string();
}

inline std::string ReadWholeFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text with every LF turned into CR LF.
inline std::string WithCrLf(const std::string &text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// The items of a list in order; the list's cursor is left as it was.
template <typename T>
std::vector<T> Items(TGList<T> *list)
{
    std::vector<T> items;
    list->push_state();
    list->to_head();
    for (int i = list->num(); i > 0; --i) {
        items.push_back(list->copy_item());
        list->succ();
    }
    list->pop_state();
    return items;
}
