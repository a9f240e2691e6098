#pragma once

#include "support/temp_folder.h"

#include <filesystem>
#include <string>

// Gives a test's program folder the sample data of the build's program folder: every
// folder of its DATA but SCENES is linked in, and the scenes are left to the test, so
// that nothing a test saves lands in the sample data.
inline void LinkSampleDataWithoutScenes(const std::string &sampleProgramFolder, const TempFolder &program)
{
    namespace fs = std::filesystem;
    const fs::path data = program.MakeFolder("DATA");
    for (const fs::directory_entry &entry : fs::directory_iterator(fs::path(sampleProgramFolder) / "DATA"))
        if (entry.path().filename() != "SCENES")
            fs::create_directory_symlink(entry.path(), data / entry.path().filename());
}
