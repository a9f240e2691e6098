#pragma once

#include "SCENE/RAILWAYGRAPH/table_lexer.h"

// "info.txt", "scene_scene.dat" and the shapes file. The one keyword is a placeholder
// that reserves its word: "nokeyword" never reads as an identifier.
class CSceneLexer : public CTableLexer {
public:
    enum : int32_t {
        kNoKeyword = kFirstKeyword,
        kBlank,
        kOpenBrace,
        kCloseBrace,
    };

    CSceneLexer();
};

// "scene_items.dat": the item keywords, each followed by its count.
class CItemsLexer : public CTableLexer {
public:
    enum : int32_t {
        kActivator = kFirstKeyword,
        kBomb,
        kBuild,
        kPoints,
        kRepair,
        kStop,
        kTime,
        kWater,
        kBlank,
        kComma,
    };

    CItemsLexer();
};
