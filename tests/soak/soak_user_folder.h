#pragma once

#include <sys/types.h>

#include <ctime>
#include <filesystem>
#include <map>

// The user scene folder between two steps of a soak. A save writes one scene, whole
// (its files are renamed into place together); a name the chooser refuses writes
// nothing; no other scene is touched, and no temporary file is left behind.
class CUserFolderWatch {
public:
    explicit CUserFolderWatch(std::filesystem::path folder);

    // Compares the folder with how it stood at the last call and fails the current
    // test where it broke the rules above. nameRefused: the chooser refused a name
    // since the last call. Answers how many scenes were written since.
    int Check(bool nameRefused);

private:
    // A file's identity and last write: a file rewritten, even with the same bytes,
    // counts as written.
    struct t_file_mark {
        ino_t inode;
        off_t size;
        timespec written;

        bool SameAs(const t_file_mark &other) const
        {
            return inode == other.inode && size == other.size && written.tv_sec == other.written.tv_sec &&
                   written.tv_nsec == other.written.tv_nsec;
        }
    };
    using t_marks = std::map<std::filesystem::path, t_file_mark>;

    t_marks Read() const;

    std::filesystem::path m_folder;
    t_marks m_marks;
};
