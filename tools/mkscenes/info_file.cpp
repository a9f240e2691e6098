/*
 * Writes a scene's info.txt as one quoted string per line: the fixed author, the recipe's title
 * and summary, then each description line.
 */
#include "info_file.h"

#include "build_fail.h"

#include <cstdio>
#include <cstring>

const char kSceneAuthor[] = "Junctiva project";

namespace {

// One STRING token on a line of its own; the lexer's strings have no escapes.
bool WriteString(FILE *file, const char *text)
{
    // Either character would split the text so that it no longer reads back as one token, so it
    // ends the run instead.
    if (std::strchr(text, '"') || std::strchr(text, '\n'))
        Fail("the info text \"%s\" holds a quote or a line break", text);
    return std::fprintf(file, "\"%s\"\n", text) >= 0;
}

}  // namespace

void WriteInfoFile(const t_scene_recipe &recipe, const std::string &folder)
{
    std::string path = folder + "info.txt";
    FILE *file = std::fopen(path.c_str(), "w");
    if (!file)
        Fail("cannot write %s", path.c_str());
    // The && chain skips the remaining writes after the first fprintf that fails.
    bool written = WriteString(file, kSceneAuthor) && WriteString(file, recipe.title) &&
                   WriteString(file, recipe.summary);
    for (const char *line : recipe.description)
        written = written && WriteString(file, line);
    // The file is closed even after a failed write, and a failure of either closing or writing
    // ends the run.
    if (std::fclose(file) != 0 || !written)
        Fail("cannot write %s", path.c_str());
}
