/*
 * Snapshots the user scene folder as an inode, size and modification time per file, keyed by
 * relative path. Check compares a fresh snapshot with the last one, collects the scenes whose
 * files appeared, changed or vanished, and checks the save rules on them. It then keeps the fresh
 * snapshot as the baseline for the next call.
 */
#include "soak_user_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// The scene a file of the user folder belongs to: its first folder.
fs::path SceneOf(const fs::path &relative)
{
    // The path is relative to the folder, so its first element names the scene: "a/b.txt" gives
    // "a".
    return *relative.begin();
}

bool IsTemporary(const fs::path &file)
{
    return file.filename().string().find(".tmp.") != std::string::npos;
}

}  // namespace

CUserFolderWatch::CUserFolderWatch(fs::path folder) : m_folder(std::move(folder)), m_marks(Read()) {}

CUserFolderWatch::t_marks CUserFolderWatch::Read() const
{
    t_marks marks;
    std::error_code error;
    // An error, such as a missing folder, ends the walk and leaves whatever marks were read so
    // far.
    for (fs::recursive_directory_iterator it(m_folder, error), end; !error && it != end; it.increment(error)) {
        struct stat status;
        // Files that vanish between listing and stat are skipped rather than failing the walk.
        if (!it->is_regular_file() || stat(it->path().c_str(), &status) != 0)
            continue;
        // The nanosecond part of the time catches a rewrite within the same second.
        marks[fs::relative(it->path(), m_folder)] = {status.st_ino, status.st_size, status.st_mtim};
    }
    return marks;
}

int CUserFolderWatch::Check(bool nameRefused)
{
    t_marks now = Read();
    std::set<fs::path> written;
    for (const auto &[file, mark] : now) {
        EXPECT_FALSE(IsTemporary(file)) << "a save left its temporary file " << file;
        const auto before = m_marks.find(file);
        // A new file or one whose mark differs counts its scene as written.
        if (before == m_marks.end() || !before->second.SameAs(mark))
            written.insert(SceneOf(file));
    }
    // A file gone since the last call also counts its scene as written.
    for (const auto &[file, mark] : m_marks)
        if (!now.count(file))
            written.insert(SceneOf(file));
    EXPECT_LE(written.size(), 1u) << "one save wrote " << written.size() << " scenes, the first "
                                  << *written.begin();
    EXPECT_FALSE(nameRefused && !written.empty())
        << "the chooser refused a name, yet scene " << *written.begin() << " was written";
    // The next call compares against this snapshot, so each write is counted once.
    m_marks = std::move(now);
    return static_cast<int>(written.size());
}
