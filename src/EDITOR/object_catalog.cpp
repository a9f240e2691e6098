/*
 * Holds the object editor's two categories, houses and trees, each with its model folder and file
 * list, and turns a list item id into a model path. ObjectItemFile subtracts the category's
 * firstItem and indexes its files. Item 302 of Houses, whose firstItem is 300, gives index 2 and
 * the path folder + "123.x". An index outside 0..itemCount-1, such as -1 or 36, gives an empty
 * string.
 */
#include "EDITOR/object_catalog.h"

#include <iterator>

namespace {

const char *const kHouses[] = {
    "100.x",   "103.x",   "123.x",    "127.x",   "132.x",    "153.x",    "162.x",  "165.x",  "172.x",
    "181.x",   "198.x",   "2130_a.x", "2130_b.x", "216.x",   "2233.x",   "2241.x", "2267.x", "2267b.x",
    "2267c.x", "2267e.x", "2268.x",   "2268b.x", "2268c.x",  "2268d.x",  "2268e.x", "2270.x", "2275.x",
    "2282.x",  "2285.x",  "245.x",    "2520.x",  "300.x",    "960.x",    "979.x",  "980.x",  "983.x",
};
const char *const kTrees[] = {
    "strom1.x", "strom2.x", "strom3.x", "strom4.x", "strom5.x",
    "strom6.x", "strom7.x", "strom8.x", "strom9.x", "strom10.x",
};

}  // namespace

const t_object_category kObjectCategories[] = {
    {140, "Houses", 152, 800, 300, 300, "DATA\\MODELS\\OBJECTS\\HOUSES\\", kHouses,
     static_cast<int>(std::size(kHouses)), false},
    {141, "Vegetation", 188, 220, 100, 400, "DATA\\MODELS\\OBJECTS\\TREES\\", kTrees,
     static_cast<int>(std::size(kTrees)), true},
};
// CreateObjectEditor loops up to this count, so it must equal the table's two entries.
const int kObjectCategoryCount = 2;

const t_object_category *FindObjectCategory(int comboId)
{
    // The first match wins; an id not in the table gives null.
    for (const t_object_category &category : kObjectCategories)
        if (category.comboId == comboId)
            return &category;
    return nullptr;
}

std::string ObjectItemFile(const t_object_category &category, int itemId)
{
    const int index = itemId - category.firstItem;
    if (index < 0 || index >= category.itemCount)
        return std::string();
    return std::string(category.folder) + category.files[index];
}
