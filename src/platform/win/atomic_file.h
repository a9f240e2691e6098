#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

// Writing a file so that a crash, a full disk or a failed write never leaves it
// half-written: the bytes go to a temporary file beside it, which is flushed to the disk
// and then renamed over the old file. A reader sees the old file or the new one, whole.
// Every writer of the program's files goes through this.

namespace platform {

class CAtomicFile {
public:
    // Opens a temporary file in the folder of hostPath (a host path, as ResolveNewPath
    // gives). File() is null when it cannot be made.
    explicit CAtomicFile(const std::string &hostPath);
    // Without a successful Commit, the temporary file is closed and removed and the old
    // file stays as it was.
    ~CAtomicFile();
    CAtomicFile(const CAtomicFile &) = delete;
    CAtomicFile &operator=(const CAtomicFile &) = delete;

    // Where to write; null when the temporary file could not be made.
    FILE *File() const { return m_file; }

    // Flushes, syncs and closes the temporary file, renames it over the target and syncs
    // the folder. False when any step fails (a write error on the stream counts): the
    // temporary file is then removed and the old file kept; only a failed sync of the
    // folder, after the rename, leaves the new file in place. errno then tells why.
    bool Commit();

private:
    void Discard();

    std::string m_target;
    std::string m_temporary;
    FILE *m_file = nullptr;
};

// The whole file in one call, as above; false with errno telling why.
bool WriteFileAtomically(const std::string &hostPath, const void *data, size_t size);

// Files that are replaced together, such as the files of one saved scene: each is first
// written whole under a temporary name beside its target, by whatever writer the caller
// has (one that writes through CAtomicFile renames its own temporary over the reserved
// name); only when every one is complete are they renamed over their targets.
class CAtomicFileGroup {
public:
    CAtomicFileGroup() = default;
    // Without a successful Commit, every temporary file is removed and the old files
    // stay as they were.
    ~CAtomicFileGroup();
    CAtomicFileGroup(const CAtomicFileGroup &) = delete;
    CAtomicFileGroup &operator=(const CAtomicFileGroup &) = delete;

    // Makes an empty temporary file beside hostPath and answers its host path, which
    // the caller writes before Commit; empty when it cannot be made.
    std::string Reserve(const std::string &hostPath);

    // Renames every temporary file over its target, in the order reserved, and syncs
    // their folders. False when a rename or a sync fails; the temporary files not yet
    // renamed are then removed (renames within one folder fail only when the folder
    // changed under the program, so the files already renamed stay).
    bool Commit();

private:
    void Discard();

    std::vector<std::pair<std::string, std::string>> m_files;  // target, temporary
};

// For tests of writers' failure paths: the count-th Commit of a CAtomicFile from now
// on (1 the next) fails as a write error would; 0 fails none.
void FailAtomicCommitForTesting(int count);

}  // namespace platform
