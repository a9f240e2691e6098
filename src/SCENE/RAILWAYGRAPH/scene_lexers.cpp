#include "SCENE/RAILWAYGRAPH/scene_lexers.h"

#include <iterator>

namespace {

// Keyword tables stay in the order of the kinds declared in the header.

const char *const kSceneKeywords[] = {"nokeyword"};

const char *const kItemsKeywords[] = {"ACTIVATOR", "BOMB", "BUILD", "POINTS", "REPAIR", "STOP", "TIME", "WATER"};

}  // namespace

CSceneLexer::CSceneLexer() : CTableLexer({kSceneKeywords, int(std::size(kSceneKeywords)), " {}"})
{
}

CItemsLexer::CItemsLexer() : CTableLexer({kItemsKeywords, int(std::size(kItemsKeywords)), " ,"})
{
}
