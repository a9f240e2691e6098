// A level's info file, as the selection screen reads it:
//   file: STRING(author) STRING(title) STRING(description) STRING* EOF
// with any other token reported and skipped wherever it stands.

#include "GAME/level_info.h"

#include "COMMON/reporters.h"
#include "MAIN/application.h"
#include "SCENE/RAILWAYGRAPH/catalog_input.h"
#include "SCENE/RAILWAYGRAPH/scene_lexers.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <new>

namespace {

// The player sees it beside the pointer, over the level's picture.
void ReportParseError(const std::string &title)
{
    if (g_App)
        g_App->Modules().ShowStatusMessageF("Error parsing info.txt in %s", title.c_str());
}

}  // namespace

int ReadLevelInfo(int level, t_level_info *info)
{
    char path[64];
    std::snprintf(path, sizeof path, "DATA\\SCENES\\DEMO\\L%02d\\info.txt", level);
    return ReadLevelInfoFile(path, info);
}

int ReadLevelInfoFile(const char *path, t_level_info *info)
{
    CSceneLexer *lexer = new (std::nothrow) CSceneLexer;
    ASSERT(lexer);
    CCatalogInput input(lexer);
    if (!input.Open(path))
        return 0;
    t_level_info read;
    std::string *const fields[] = {&read.author, &read.title, &read.description};
    size_t stored = 0;
    for (int32_t kind = input.PeekKind(); kind != kTokenEof; kind = input.PeekKind()) {
        if (kind != kTokenString) {
            ReportParseError(read.title);
            input.NextKind();
            continue;
        }
        char *text = input.NextString();
        if (stored < std::size(fields))
            *fields[stored++] = text;
        std::free(text);
    }
    // A lexer that gave up early ends the input as if the file ended there: a string cut
    // off after the three must not pass for a whole file.
    if (stored < std::size(fields) || input.Failed())
        return 0;
    *info = std::move(read);
    return 1;
}
