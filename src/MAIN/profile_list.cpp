#include "MAIN/profile_list.h"

#include "platform/win/files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kLineBufferSize = 1024;  // 1023 characters and the terminator
constexpr size_t kMaxLines = CProfileList::kMaxProfiles;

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
    m_loadFailure.clear();
    std::string whyNot;
    FILE *file = platform::OpenInputFile(path, "rt", platform::FileKind::Text, whyNot);
    if (!file)
        return Refuse(path, " cannot be read: " + whyNot);
    std::vector<std::string> lines;
    char line[kLineBufferSize];
    // One line past the bound is enough to refuse the file: the rest is never read.
    while (lines.size() <= kMaxLines && std::fgets(line, sizeof line, file)) {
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
    const int readError = errno;
    std::fclose(file);
    if (!readWhole)
        return Refuse(path, std::string(" cannot be read to its end: ") + std::strerror(readError));
    if (lines.size() > kMaxLines)
        return Refuse(path, " holds more than " + std::to_string(kMaxProfiles) + " profiles");
    for (const std::string &name : lines) {
        char *copy = strdup(name.c_str());
        ASSERT(copy);
        m_names.add_tail(copy);
    }
    return 1;
}

int CProfileList::Refuse(const char *path, const std::string &why)
{
    m_loadFailure = path + why;
    return 0;
}

const char *CProfileList::CurrentProfileName()
{
    ASSERT(m_names.num() > 0);
    m_names.to_head();
    return m_names.copy_item();
}
