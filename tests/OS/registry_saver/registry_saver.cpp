// Saves one value over and over, 660 bytes of 0xAA and 256 bytes of 0xBB in turn, until
// it is killed; says "ready" once the first save is done. The kill test's child.
#include "OS/registry.h"

#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    const std::vector<unsigned char> large(660, 0xAA);
    const std::vector<unsigned char> small(256, 0xBB);
    if (!SaveRegistryInfo(argv[1], large.data(), static_cast<int>(large.size())))
        return 1;
    std::puts("ready");
    std::fflush(stdout);
    for (;;) {
        if (!SaveRegistryInfo(argv[1], small.data(), static_cast<int>(small.size())) ||
            !SaveRegistryInfo(argv[1], large.data(), static_cast<int>(large.size())))
            return 1;
    }
}
