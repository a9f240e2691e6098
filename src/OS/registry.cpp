/*
 * Turns value names into file names in the platform's registry folder, then stores, reads and sets
 * aside those files. Every entry point goes through RegistryFileName, so a save and a load of one
 * name in any ASCII case meet at one file. LoadRegistryExactly reads through a scratch buffer. On
 * a missing or wrong-sized value it hands over to KeepAsideRegistryValue, which renames the file
 * rather than deleting it.
 */
#include "OS/registry.h"

#include "COMMON/md4.h"
#include "COMMON/reporters.h"
#include "platform/win/registry_store.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t kLongestEncodedName = 200;
constexpr size_t kKeptOfLongName = 160;
const char *const kValueSuffix = ".bin";
// Encoded names hold no '.', so no value's file can take a name with this mark.
const char *const kAsideMark = ".unusable";
constexpr int kMostAsideCopies = 99;
const char kHexDigits[] = "0123456789ABCDEF";
const char kDigestDigits[] = "0123456789abcdef";

char FoldCase(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool KeptAsIs(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

}  // namespace

std::string RegistryFileName(const char *name)
{
    if (!name || !*name)
        return std::string();
    std::string folded;
    std::string encoded;
    size_t wholeGroups = 0;  // how much of encoded ends on a whole byte within the kept part
    for (const char *c = name; *c; ++c) {
        char byte = FoldCase(*c);
        folded += byte;
        if (KeptAsIs(byte)) {
            encoded += byte;
        } else {
            unsigned char value = static_cast<unsigned char>(byte);
            encoded += '%';
            encoded += kHexDigits[value >> 4];
            encoded += kHexDigits[value & 15];
        }
        // Updated only while the encoding fits in 160 bytes, and only after a whole character, so
        // the cut never splits a %XX group. At 159 bytes, a following '%2F' makes 162 and leaves
        // the value at 159.
        if (encoded.size() <= kKeptOfLongName)
            wholeGroups = encoded.size();
    }
    if (encoded.size() > kLongestEncodedName) {
        uint8_t digest[16];
        MD4_CTX context;
        MD4Init(&context);
        MD4Update(&context, folded.data(), folded.size());
        MD4Final(digest, &context);
        // Prefix, '~' and 32 hex digits stay within 193 bytes before the suffix. Hashing the
        // folded name keeps case variants on one file.
        encoded.resize(wholeGroups);
        encoded += '~';
        for (uint8_t byte : digest) {
            encoded += kDigestDigits[byte >> 4];
            encoded += kDigestDigits[byte & 15];
        }
    }
    return encoded + kValueSuffix;
}

int SaveRegistryInfo(const char *name, const void *data, int size)
{
    // An empty file name is refused below, with its reason.
    return platform::WriteRegistryFile(RegistryFileName(name).c_str(), data, size);
}

std::string RegistrySaveFailure()
{
    return platform::RegistryWriteFailure();
}

int LoadRegistryInfo(const char *name, void *buffer, int *size)
{
    ASSERT(size);
    std::string fileName = RegistryFileName(name);
    if (fileName.empty())
        return 0;
    return platform::ReadRegistryFile(fileName.c_str(), buffer, size);
}

int LoadRegistryExactly(const char *name, void *object, int size)
{
    // The buffer holds exactly size bytes, so a larger value fails to load, and the object is
    // written only after a full match.
    std::vector<unsigned char> buffer(static_cast<size_t>(size));
    int read = size;
    if (!LoadRegistryInfo(name, buffer.data(), &read) || read != size)
        return KeepAsideRegistryValue(name) < 0 ? -1 : 0;
    std::memcpy(object, buffer.data(), static_cast<size_t>(size));
    return 1;
}

int KeepAsideRegistryValue(const char *name)
{
    const std::string fileName = RegistryFileName(name);
    if (fileName.empty())
        return 0;
    const std::string stem = fileName.substr(0, fileName.size() - std::strlen(kValueSuffix));
    for (int copy = 1; copy <= kMostAsideCopies; ++copy) {
        // Copy 1 of "cfg.bin" goes to "cfg.unusable.bin", and copy 2 to "cfg.unusable-2.bin".
        const std::string aside =
            stem + kAsideMark + (copy == 1 ? std::string() : '-' + std::to_string(copy)) + kValueSuffix;
        if (platform::RenameRegistryFile(fileName.c_str(), aside.c_str())) {
            DebugLog("The stored value \"%s\" cannot be used: kept aside as %s/%s", name,
                     platform::RegistryFolder().c_str(), aside.c_str());
            return 1;
        }
        // No such file, or no folder it could be in.
        if (errno == ENOENT || errno == ENOTDIR)
            return 0;
        // EEXIST means the name is taken, so the next number is tried; any other error ends the
        // search.
        if (errno != EEXIST)
            break;
    }
    DebugLog("The stored value \"%s\" cannot be used and cannot be kept aside: it stays as it is, not written over",
             name);
    return -1;
}
