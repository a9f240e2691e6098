#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// Checks the index lists of a text X file before Assimp reads it. Assimp's X importer
// trusts some of them: a face index at or past the vertex count, a normal index past
// the normal count or a skin weight's vertex past the vertex count makes it read or
// write past the end of its arrays. So every face needs at least three corners naming
// existing vertices; a normal list needs one face per face, naming existing normals;
// vertex colours (one per vertex) and skin weights must name existing vertices; texture
// coordinates come one per vertex. Its material lists crash it or make it ask for
// gigabytes unless each mesh has at most one, with one material index per face or a
// single one for all faces, naming only materials the list defines, and defining all
// the materials it declares. Only text X files are accepted ("xof " with the format "txt "): the other formats would
// need their own check. Frames deeper than 128 are refused, as they would exhaust the
// stack of both readers.
//
// Everything else of the format (templates, materials, texture coordinates, unknown
// objects) is left to Assimp. The check reads tokens, numbers and strings where and
// as Assimp's parser does, so both see the same counts and indices, and a file it
// cannot follow fails here too. False with the reason in the program's words;
// otherwise the number of meshes outside every frame, which Assimp's importer
// misplaces (mesh_x_read.cpp).
bool CheckXText(const uint8_t *bytes, size_t size, int &topLevelMeshes, std::string &reason);

}  // namespace platform
