/*
 * Holds the track panel's catalogue as constant tables: four categories with combo ids 160 to 163,
 * each with a title, an icon, a drop-down list size and its items, each item an id, a catalogue
 * entry name and an icon. Item ids run in blocks from 600, 650, 700 and 750, and each category's
 * icon is its first item's. TrackItemName finds an entry by combo id and item id with a linear
 * search.
 */
#include "EDITOR/track_catalog.h"

#include <iterator>

namespace {

const t_track_item kStraight[] = {
    {600, "6101", 34}, {601, "6102", 35}, {602, "6103", 36}, {603, "6107", 37},
};
const t_track_item kCurved[] = {
    {650, "6120_right", 38}, {651, "6122_right", 39}, {652, "6125_right", 40}, {653, "6127_right", 41},
    {654, "6131_right", 42}, {655, "6133_right", 43}, {656, "6138_right", 44}, {657, "6120_left", 45},
    {658, "6122_left", 46},  {659, "6125_left", 47},  {660, "6127_left", 48},  {661, "6131_left", 49},
    {662, "6133_left", 50},  {663, "6138_left", 51},
};
const t_track_item kPoints[] = {
    {700, "6170", 52}, {701, "6171", 53}, {702, "6160", 54}, {703, "6162", 55},
    {704, "6163", 56}, {705, "6164", 57}, {706, "6165", 58}, {707, "6157", 59},
};
const t_track_item kSpecial[] = {
    {750, "bridge", 60}, {751, "tunnel", 61}, {752, "expand", 62},
};

}  // namespace

const t_track_category kTrackCategories[] = {
    {160, "Straight tracks", 34, 290, 300, kStraight, static_cast<int>(std::size(kStraight))},
    {161, "Curved tracks", 38, 495, 300, kCurved, static_cast<int>(std::size(kCurved))},
    {162, "Point tracks", 52, 565, 110, kPoints, static_cast<int>(std::size(kPoints))},
    {163, "Special tracks", 60, 425, 110, kSpecial, static_cast<int>(std::size(kSpecial))},
};
// Written out by hand and must match the table's four entries, since CreateTrackEditor loops up to
// it.
const int kTrackCategoryCount = 4;

const char *TrackItemName(int comboId, int itemId)
{
    for (const t_track_category &category : kTrackCategories) {
        if (category.comboId != comboId)
            continue;
        for (int i = 0; i < category.itemCount; ++i)
            if (category.items[i].id == itemId)
                return category.items[i].name;
    }
    return nullptr;
}
