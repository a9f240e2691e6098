/*
 * Builds the program folder through a staging folder inside it. The constructor removes the stamp
 * and starts an empty staging folder. Write places each file under staging and rejects a path made
 * twice. Commit then moves each top-level entry of staging over its namesake in the program folder
 * and writes the stamp last, so a stamp is present only after a finished Commit.
 */
#include "output_tree.h"

#include "mkdata_fail.h"

#include <cstdio>

namespace fs = std::filesystem;

const char *const kStampName = "mkdata.stamp";

namespace {

const char *const kStagingName = "mkdata.staging";

fs::path HostRelative(const std::string &path)
{
    // Backslashes become slashes, so a path like a\b.png becomes a nested file on the host.
    std::string host = path;
    for (char &c : host)
        if (c == '\\')
            c = '/';
    return fs::path(host);
}

bool WriteWholeFile(const fs::path &target, const void *bytes, size_t size)
{
    FILE *file = std::fopen(target.c_str(), "wb");
    if (!file)
        return false;
    // The result is true only if every byte was written and the close succeeded; the file is
    // closed even after a short write.
    bool written = std::fwrite(bytes, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

}  // namespace

COutputTree::COutputTree(const fs::path &programFolder)
    : m_programFolder(programFolder), m_staging(programFolder / kStagingName)
{
    std::error_code error;
    fs::create_directories(m_programFolder, error);
    // The stamp is removed before staging is touched, so a run that stops partway leaves no stamp
    // behind.
    fs::remove(m_programFolder / kStampName, error);
    if (error)
        Fail("cannot remove the stamp %s: %s", (m_programFolder / kStampName).c_str(), error.message().c_str());
    // Any staging left behind is cleared first, so only this run's files reach Commit.
    fs::remove_all(m_staging, error);
    if (error || !fs::create_directory(m_staging, error))
        Fail("cannot make the staging folder %s: %s", m_staging.c_str(), error.message().c_str());
}

void COutputTree::Write(const std::string &path, const void *bytes, size_t size)
{
    fs::path target = m_staging / HostRelative(path);
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    if (error)
        Fail("cannot make the folder of %s: %s", target.c_str(), error.message().c_str());
    // A second Write of the same path fails instead of overwriting the first.
    if (fs::exists(target))
        Fail("%s is made twice", path.c_str());
    if (!WriteWholeFile(target, bytes, size))
        Fail("cannot write %s", target.c_str());
    ++m_fileCount;
}

void COutputTree::Write(const std::string &path, const std::vector<uint8_t> &bytes)
{
    Write(path, bytes.data(), bytes.size());
}

void COutputTree::Write(const std::string &path, const std::string &text)
{
    Write(path, text.data(), text.size());
}

void COutputTree::Commit()
{
    std::error_code error;
    for (const fs::directory_entry &entry : fs::directory_iterator(m_staging)) {
        fs::path target = m_programFolder / entry.path().filename();
        // The whole same-named entry is replaced, so files under that top-level folder that this
        // run did not write are removed.
        fs::remove_all(target, error);
        if (!error)
            fs::rename(entry.path(), target, error);
        if (error)
            Fail("cannot move %s into place: %s", target.c_str(), error.message().c_str());
    }
    fs::remove(m_staging, error);
    static const char kStampText[] = "mkdata\n";
    if (!WriteWholeFile(m_programFolder / kStampName, kStampText, sizeof kStampText - 1))
        Fail("cannot write the stamp in %s", m_programFolder.c_str());
}
