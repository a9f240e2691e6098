// The items file:
//   file:  (keyword INTEGER | other token)* EOF
//   keyword: BUILD | REPAIR | ACTIVATOR | STOP | BOMB | POINTS | TIME | WATER (any case)

#include "SCENE/level_items.h"

#include "COMMON/reporters.h"
#include "SCENE/RAILWAYGRAPH/catalog_input.h"
#include "SCENE/RAILWAYGRAPH/scene_lexers.h"

#include <new>

t_level_items g_LevelItems;

namespace {

// One key of the file: its lexer kind, its spelling as written, its field and the field
// that records its presence (none for the counts, where 0 means none).
struct t_item_key {
    int32_t kind;
    const char *name;
    int32_t t_level_items::*value;
    int32_t t_level_items::*presence;
};

// In the order Save writes them.
const t_item_key kItemKeys[] = {
    {CItemsLexer::kBuild, "BUILD", &t_level_items::build, nullptr},
    {CItemsLexer::kRepair, "REPAIR", &t_level_items::repair, nullptr},
    {CItemsLexer::kActivator, "ACTIVATOR", &t_level_items::activator, nullptr},
    {CItemsLexer::kStop, "STOP", &t_level_items::stop, nullptr},
    {CItemsLexer::kBomb, "BOMB", &t_level_items::bomb, nullptr},
    {CItemsLexer::kPoints, "POINTS", &t_level_items::points, &t_level_items::pointsSet},
    {CItemsLexer::kTime, "TIME", &t_level_items::time, &t_level_items::timeSet},
    {CItemsLexer::kWater, "WATER", &t_level_items::water, &t_level_items::waterSet},
};

const t_item_key *FindKey(int32_t kind)
{
    for (const t_item_key &key : kItemKeys)
        if (key.kind == kind)
            return &key;
    return nullptr;
}

}  // namespace

int ReadLevelItems(const char *path, t_level_items *items, std::string *error)
{
    CItemsLexer *lexer = new (std::nothrow) CItemsLexer;
    ASSERT(lexer);
    CCatalogInput input(lexer);
    if (!input.Open(path)) {
        *error = "the file does not open";
        return 0;
    }
    for (;;) {
        int32_t kind = input.NextKind();
        if (kind == kTokenEof) {
            if (!input.Failed())
                return 1;
            *error = "the file cannot be read to its end, line " + std::to_string(input.Line());
            return 0;
        }
        const t_item_key *key = FindKey(kind);
        if (!key)
            continue;
        // A key given with a bad value still counts as given.
        if (key->presence)
            items->*key->presence = 1;
        int32_t value;
        if (!input.NextInteger(&value)) {
            *error = std::string("INTEGER expected after ") + key->name + " on line " + std::to_string(input.Line());
            return 0;
        }
        items->*key->value = value;
    }
}

// A POINTS, TIME or WATER limit of 0 that the file gave is written again: level play
// tells a given limit from an absent one (POINTS 0 allows no switching at all, no POINTS
// any number), so leaving the line out would change the level's rules on every save.
bool WriteLevelItems(FILE *file, const t_level_items &items)
{
    for (const t_item_key &key : kItemKeys) {
        int32_t value = items.*key.value;
        bool present = key.presence && items.*key.presence;
        if (value > 0 || (value == 0 && present))
            if (std::fprintf(file, "%s\t%d\n", key.name, value) < 0)
                return false;
    }
    return true;
}
