#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// For readers that take a file name: the input goes into one file of the process's
// own, rewritten for every input, in a folder made for the process and removed at
// its end.
class CFuzzFile {
public:
    explicit CFuzzFile(const char *name)
    {
        const char *tmp = std::getenv("TMPDIR");
        std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/junctiva-fuzz-XXXXXX";
        if (mkdtemp(&folder[0])) {
            m_folder = folder;
            RemovedAtExit().push_back(m_folder);
        }
        m_path = m_folder + "/" + name;
    }
    CFuzzFile(const CFuzzFile &) = delete;
    CFuzzFile &operator=(const CFuzzFile &) = delete;

    const std::string &Folder() const { return m_folder; }

    // The file's path, now holding the bytes.
    const char *Write(const uint8_t *data, size_t size)
    {
        if (FILE *file = std::fopen(m_path.c_str(), "wb")) {
            if (size)
                std::fwrite(data, 1, size, file);
            std::fclose(file);
        }
        return m_path.c_str();
    }

private:
    // The folders made, removed with whatever was written into them when the process
    // ends: targets keep their files (and the worlds that hold them) for the whole run.
    static std::vector<std::string> &RemovedAtExit()
    {
        static std::vector<std::string> folders;
        static const bool registered = std::atexit([] {
            for (const std::string &folder : RemovedAtExit()) {
                std::error_code ignored;
                std::filesystem::remove_all(folder, ignored);
            }
        }) == 0;
        (void)registered;
        return folders;
    }

    std::string m_folder;
    std::string m_path;
};
