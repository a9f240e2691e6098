/*
 * Turns inventory.txt into entries for the data tests. Each line that is neither empty nor starts
 * with # must hold a kind word, any parameter words, then a path between its first and last double
 * quote. A line lacking such a pair fails the running test and is skipped. Entries keep their
 * one-based line numbers for failure messages.
 */
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// One line of inventory.txt: what kind of file, its parameters, and the path as the
// game spells it.
struct t_inventory_entry {
    std::string kind;
    std::vector<std::string> parameters;
    std::string path;
    int line;
};

inline std::vector<t_inventory_entry> ReadInventory(const std::string &file)
{
    std::vector<t_inventory_entry> entries;
    std::ifstream in(file);
    EXPECT_TRUE(in) << file;
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        if (text.empty() || text[0] == '#')
            continue;
        size_t open = text.find('"');
        size_t close = text.rfind('"');
        EXPECT_TRUE(open != std::string::npos && close > open) << "line " << line << ": " << text;
        if (open == std::string::npos || close <= open)
            continue;
        t_inventory_entry entry;
        entry.path = text.substr(open + 1, close - open - 1);
        entry.line = line;
        std::istringstream words(text.substr(0, open));
        words >> entry.kind;
        for (std::string word; words >> word;)
            entry.parameters.push_back(word);
        entries.push_back(entry);
    }
    return entries;
}
