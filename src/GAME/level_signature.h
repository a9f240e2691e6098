#pragma once

#include <cstdint>

// The completion marker of a finished level: a 32-bit hash over the three files that
// define the level, so that a finished level can be told apart from an edited one.
// Nothing in the program reads the marker back.

// 1 with the hash of the file's bytes (MD4Hash32; 0 for an empty file) when the file was
// read whole; 0, hash 0, when it cannot be opened or read.
int HashFile(const char *path, uint32_t *hash);

// 1 with the XOR of the hashes of the directory's "scene_scene.dat", "scene_rgraph.dat"
// and "scene_items.dat" (the directory ends in a backslash); 0 as soon as one of them
// cannot be read.
int ComputeLevelHash(const char *directory, uint32_t *hash);

// Writes the level hash of the directory into the file as "0x%08X", replacing it whole
// or leaving it as it was. 1 when written; 0 when a level file cannot be read or the
// file cannot be written.
int WriteLevelSignature(const char *directory, const char *file);
