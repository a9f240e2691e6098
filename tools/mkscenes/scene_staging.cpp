/*
 * Builds the scenes into a staging folder beside the program's data and moves them into
 * DATA/SCENES only at Commit. The constructor needs a complete DATA tree, drops the old scenes
 * stamp and starts an empty staging folder; Prepare makes one scene's staging folder; Commit moves
 * each staged scene into place and writes the stamp last. Because the stamp is removed first and
 * written only at the end, a run that stops through Fail leaves no stamp behind.
 */
#include "scene_staging.h"

#include "build_fail.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace fs = std::filesystem;

const char *const kScenesStampName = "mkscenes.stamp";

namespace {

const char kStagingName[] = "mkscenes.staging";
const char kDataStampName[] = "mkdata.stamp";
const char kScenesFolder[] = "DATA/SCENES";

// Turns the system's spelling into a host path, e.g. "DEMO\\L35" into "DEMO/L35".
fs::path HostRelative(const char *folder)
{
    std::string host = folder;
    for (char &c : host)
        if (c == '\\')
            c = '/';
    return fs::path(host);
}

}  // namespace

CSceneStaging::CSceneStaging(const fs::path &programFolder)
    : m_programFolder(programFolder), m_staging(programFolder / kStagingName)
{
    if (!fs::exists(m_programFolder / kDataStampName))
        Fail("%s holds no complete DATA tree (no %s)", m_programFolder.c_str(), kDataStampName);
    std::error_code error;
    // Removing a stamp that is not there is not an error, so only a real failure sets error.
    fs::remove(m_programFolder / kScenesStampName, error);
    if (error)
        Fail("cannot remove the stamp in %s: %s", m_programFolder.c_str(), error.message().c_str());
    // Leftovers of a failed earlier run are cleared, so create_directory always starts afresh.
    fs::remove_all(m_staging, error);
    if (error || !fs::create_directory(m_staging, error))
        Fail("cannot make the staging folder %s: %s", m_staging.c_str(), error.message().c_str());
}

std::string CSceneStaging::Prepare(const char *folder)
{
    fs::path target = m_staging / HostRelative(folder);
    std::error_code error;
    fs::create_directories(target, error);
    if (error)
        Fail("cannot make %s: %s", target.c_str(), error.message().c_str());
    // The path starts at the staging folder's name, not at the program folder, and ends in '/' as
    // Finish and WriteLevelPictures expect.
    return (fs::path(kStagingName) / HostRelative(folder)).string() + "/";
}

void CSceneStaging::Commit()
{
    // Every staged scene directory: the folders that hold files.
    std::vector<fs::path> scenes;
    // Only folders that hold files count as scenes. A parent such as DEMO is therefore never moved
    // as a whole, and each level replaces just its own folder.
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(m_staging))
        if (entry.is_regular_file() && std::find(scenes.begin(), scenes.end(), entry.path().parent_path()) ==
                                           scenes.end())
            scenes.push_back(entry.path().parent_path());
    std::error_code error;
    for (const fs::path &scene : scenes) {
        // For example, staging/DEMO/L35 goes to programFolder/DATA/SCENES/DEMO/L35.
        fs::path target = m_programFolder / kScenesFolder / scene.lexically_relative(m_staging);
        fs::create_directories(target.parent_path(), error);
        // The old scene folder is removed first, because renaming onto a non-empty directory
        // fails.
        if (!error)
            fs::remove_all(target, error);
        if (!error)
            fs::rename(scene, target, error);
        if (error)
            Fail("cannot move %s into place: %s", target.c_str(), error.message().c_str());
    }
    fs::remove_all(m_staging, error);
    static const char kStampText[] = "mkscenes\n";
    FILE *stamp = std::fopen((m_programFolder / kScenesStampName).c_str(), "wb");
    // The size minus one leaves out the string's terminating NUL.
    bool written = stamp && std::fwrite(kStampText, 1, sizeof kStampText - 1, stamp) == sizeof kStampText - 1;
    if (!stamp || std::fclose(stamp) != 0 || !written)
        Fail("cannot write the stamp in %s", m_programFolder.c_str());
}
