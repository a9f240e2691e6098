/*
 * Hashes the three files that define a level and writes the combined hash as a hex text marker.
 * HashFile reads a file whole and hashes its bytes. ComputeLevelHash XORs the three file hashes,
 * so two files with identical bytes cancel each other out. WriteLevelSignature resolves a new host
 * path and writes through CAtomicFile, whose Commit decides the result.
 */
#include "GAME/level_signature.h"

#include "COMMON/md4.h"
#include "platform/win/atomic_file.h"
#include "platform/win/files.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The files that define a level, in the order they are hashed (XOR makes the order
// irrelevant to the result).
const char *const kLevelFiles[] = {"scene_scene.dat", "scene_rgraph.dat", "scene_items.dat"};

}  // namespace

int HashFile(const char *path, uint32_t *hash)
{
    *hash = 0;
    std::vector<uint8_t> bytes;
    if (!platform::ReadWholeFile(path, platform::FileKind::Text, bytes))
        return 0;
    // An empty file keeps hash 0 without calling MD4Hash32.
    if (!bytes.empty())
        *hash = MD4Hash32(bytes.data(), bytes.size());
    return 1;
}

int ComputeLevelHash(const char *directory, uint32_t *hash)
{
    uint32_t combined = 0;
    for (const char *file : kLevelFiles) {
        uint32_t fileHash = 0;
        // The name is appended directly, so the directory must already end in its separator.
        if (!HashFile((std::string(directory) + file).c_str(), &fileHash))
            return 0;
        combined ^= fileHash;
    }
    *hash = combined;
    return 1;
}

int WriteLevelSignature(const char *directory, const char *file)
{
    uint32_t hash = 0;
    if (!ComputeLevelHash(directory, &hash))
        return 0;
    std::string hostPath;
    if (!platform::ResolveNewPath(file, hostPath))
        return 0;
    platform::CAtomicFile output(hostPath);
    if (!output.File())
        return 0;
    std::fprintf(output.File(), "0x%08X", static_cast<unsigned>(hash));
    return output.Commit() ? 1 : 0;
}
