#include "MAIN/profile_list.h"

#include "platform/win/files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kLineBufferSize = 1024;  // 1023 characters and the terminator

// Reads past the rest of a line that did not fit the buffer.
void SkipRestOfLine(FILE *file)
{
    int c;
    do
        c = std::fgetc(file);
    while (c != EOF && c != '\n');
}

}  // namespace

CProfileList::~CProfileList()
{
    m_names.to_head();
    for (int i = m_names.num(); i > 0; --i) {
        std::free(m_names.copy_item());
        m_names.succ();
    }
    m_names.delete_all();
}

int CProfileList::LoadProfiles(const char *path)
{
    FILE *file = platform::OpenInputFile(path, "rt", platform::FileKind::Text);
    if (!file)
        return 0;
    std::vector<std::string> lines;
    char line[kLineBufferSize];
    while (std::fgets(line, sizeof line, file)) {
        size_t length = std::strlen(line);
        if (length > 0 && line[length - 1] == '\n')
            line[--length] = '\0';
        else if (length == sizeof line - 1)
            SkipRestOfLine(file);
        lines.emplace_back(line);
    }
    // A read that failed ends the lines as the end of the file does: they are not the
    // whole list, and the last of them may be cut off.
    const bool readWhole = !std::ferror(file);
    std::fclose(file);
    if (!readWhole)
        return 0;
    for (const std::string &name : lines) {
        char *copy = strdup(name.c_str());
        ASSERT(copy);
        m_names.add_tail(copy);
    }
    return 1;
}

const char *CProfileList::CurrentProfileName()
{
    ASSERT(m_names.num() > 0);
    m_names.to_head();
    return m_names.copy_item();
}
