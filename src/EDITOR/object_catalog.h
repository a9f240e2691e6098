#pragma once

#include <string>

// The object editor's catalogue: houses and trees, each list button of the panel
// naming model files by item id.

struct t_object_category {
    int comboId;
    const char *title;
    int icon;  // application texture of the button; item i has icon + i
    int listWidth, listHeight;
    int firstItem;  // item i has id firstItem + i
    const char *folder;
    const char *const *files;
    int itemCount;
    bool trees;  // placed with a random size and heading
};

extern const t_object_category kObjectCategories[];
extern const int kObjectCategoryCount;

// The category of the list button with the id; null when none.
const t_object_category *FindObjectCategory(int comboId);
// The model file of the item of the category (folder and file), or "" when the id is
// not one of its items.
std::string ObjectItemFile(const t_object_category &category, int itemId);
