#pragma once

// The track editor's catalogue: four categories of pieces, each a combo button on the
// panel whose items name catalogue entries.

struct t_track_item {
    int id;
    const char *name;  // the track catalogue entry
    int icon;          // application texture
};

struct t_track_category {
    int comboId;
    const char *title;
    int icon;
    int listWidth, listHeight;
    const t_track_item *items;
    int itemCount;
};

extern const t_track_category kTrackCategories[];
extern const int kTrackCategoryCount;

// The catalogue entry of the item with the id in the category with the combo id;
// null when there is none.
const char *TrackItemName(int comboId, int itemId);
