#pragma once

#include <filesystem>
#include <string>

// Where the scenes are written: a staging folder in the program folder, moved into
// DATA\SCENES\ only when every scene is made, so that the tree never holds a
// half-made scene directory. The stamp "mkscenes.stamp" is written last.
class CSceneStaging {
public:
    // Removes the stamp of an earlier run and any staging folder it left. The program
    // folder must hold the DATA tree (mkdata's stamp).
    explicit CSceneStaging(const std::filesystem::path &programFolder);

    // The scene's staging folder, made empty, as a path relative to the program folder
    // ending in '/'; folder is in the system's spelling ("DEMO\L35").
    std::string Prepare(const char *folder);

    // Replaces each staged scene directory in DATA\SCENES\, removes the staging
    // folder, then writes the stamp.
    void Commit();

private:
    std::filesystem::path m_programFolder;
    std::filesystem::path m_staging;
};

// The stamp of a complete run in the program folder.
extern const char *const kScenesStampName;
