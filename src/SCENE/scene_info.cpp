// The info file:
//   file: STRING(author) STRING(title) STRING(third) STRING(line)* EOF

#include "SCENE/scene_info.h"

#include "COMMON/reporters.h"
#include "SCENE/RAILWAYGRAPH/catalog_input.h"
#include "SCENE/RAILWAYGRAPH/scene_lexers.h"

#include <cstdlib>
#include <new>

namespace {

// The next token's text when it is a string.
bool ReadString(CCatalogInput &input, std::string *text)
{
    char *string = input.NextString();
    if (!string)
        return false;
    *text = string;
    // The returned buffer belongs to the caller and is released with free once copied.
    std::free(string);
    return true;
}

}  // namespace

// Three header strings come first, then strings up to the end; info is assigned only after all of
// them are read, so every failure leaves it untouched.
int ReadSceneInfo(const char *path, t_scene_info *info, std::string *error)
{
    CSceneLexer *lexer = new (std::nothrow) CSceneLexer;
    ASSERT(lexer);
    CCatalogInput input(lexer);
    if (!input.Open(path))
        return -1;
    t_scene_info read;
    if (ReadString(input, &read.author) && ReadString(input, &read.title) && ReadString(input, &read.third)) {
        for (;;) {
            // The end is accepted only when the input reports no failure; a failed read at the end
            // falls through to the STRING error below.
            if (input.PeekKind() == kTokenEof && !input.Failed()) {
                *info = std::move(read);
                return 1;
            }
            std::string line;
            if (!ReadString(input, &line))
                break;
            read.lines.push_back(std::move(line));
        }
    }
    *error = "STRING expected on line " + std::to_string(input.Line());
    return 0;
}
