#include "platform/win/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace platform {

namespace {

// Made files get the permissions fopen would give them under the usual umask; mkstemp
// alone would leave them readable by their owner only.
constexpr mode_t kFileMode = 0644;

// Commits left before the one a test makes fail; 0 for none.
int s_commitsBeforeFault = 0;

// Counts a commit down to the one a test asked to fail, which fails as a disk's error.
bool FaultInjected()
{
    if (s_commitsBeforeFault > 0 && --s_commitsBeforeFault == 0) {
        errno = EIO;
        return true;
    }
    return false;
}

// A temporary name beside hostPath, made as an empty file so that no other writer takes
// it; the descriptor is open, or -1.
int MakeTemporary(const std::string &hostPath, std::string &temporary)
{
    // Beside the target, so the rename never crosses file systems. The suffix keeps it
    // apart from the names of real files.
    std::string pattern = hostPath + ".tmp.XXXXXX";
    int descriptor = mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor < 0)
        return -1;
    temporary = pattern;
    if (fchmod(descriptor, kFileMode) != 0) {
        const int error = errno;
        close(descriptor);
        unlink(temporary.c_str());
        temporary.clear();
        errno = error;
        return -1;
    }
    return descriptor;
}

std::string FolderOf(const std::string &path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The rename is only durable once the folder's entry is on the disk as well.
bool SyncFolder(const std::string &folder)
{
    int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    bool synced = fsync(descriptor) == 0;
    return close(descriptor) == 0 && synced;
}

}  // namespace

CAtomicFile::CAtomicFile(const std::string &hostPath) : m_target(hostPath)
{
    int descriptor = MakeTemporary(hostPath, m_temporary);
    if (descriptor < 0)
        return;
    if (!(m_file = fdopen(descriptor, "wb"))) {
        close(descriptor);
        Discard();
    }
}

CAtomicFile::~CAtomicFile()
{
    Discard();
}

bool CAtomicFile::Commit()
{
    if (!m_file)
        return false;
    bool written = !FaultInjected() && !std::ferror(m_file) && std::fflush(m_file) == 0 && fsync(fileno(m_file)) == 0;
    // fclose reports the errors of a write the flush above did not yet see.
    bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    if (!written || !closed || std::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        Discard();
        return false;
    }
    m_temporary.clear();
    // The new file is in place, but a rename the folder sync did not confirm may not
    // survive a power cut: that is still reported as a failure.
    return SyncFolder(FolderOf(m_target));
}

void CAtomicFile::Discard()
{
    // The caller reports the error that made it give up, not one of the clean-up's.
    const int error = errno;
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_temporary.empty()) {
        unlink(m_temporary.c_str());
        m_temporary.clear();
    }
    errno = error;
}

bool WriteFileAtomically(const std::string &hostPath, const void *data, size_t size)
{
    CAtomicFile file(hostPath);
    if (!file.File())
        return false;
    if (size > 0 && std::fwrite(data, 1, size, file.File()) != size)
        return false;
    return file.Commit();
}

CAtomicFileGroup::~CAtomicFileGroup()
{
    Discard();
}

std::string CAtomicFileGroup::Reserve(const std::string &hostPath)
{
    std::string temporary;
    int descriptor = MakeTemporary(hostPath, temporary);
    if (descriptor < 0)
        return std::string();
    m_files.emplace_back(hostPath, temporary);
    if (close(descriptor) != 0)
        return std::string();
    return temporary;
}

bool CAtomicFileGroup::Commit()
{
    std::vector<std::string> folders;
    while (!m_files.empty()) {
        const auto &[target, temporary] = m_files.front();
        if (std::rename(temporary.c_str(), target.c_str()) != 0) {
            Discard();
            return false;
        }
        if (folders.empty() || folders.back() != FolderOf(target))
            folders.push_back(FolderOf(target));
        m_files.erase(m_files.begin());
    }
    bool synced = true;
    for (const std::string &folder : folders)
        synced = SyncFolder(folder) && synced;
    return synced;
}

void CAtomicFileGroup::Discard()
{
    for (const auto &file : m_files)
        unlink(file.second.c_str());
    m_files.clear();
}

void FailAtomicCommitForTesting(int count)
{
    s_commitsBeforeFault = count > 0 ? count : 0;
}

}  // namespace platform
