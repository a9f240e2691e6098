#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// For readers that take a file name: the input goes into one file of the process's
// own, rewritten for every input, in a folder made for the process and removed at
// its end.
class CFuzzFile {
public:
    explicit CFuzzFile(const char *name)
    {
        const char *tmp = std::getenv("TMPDIR");
        std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/junctiva-fuzz-XXXXXX";
        if (mkdtemp(&folder[0]))
            m_folder = folder;
        m_path = m_folder + "/" + name;
    }
    ~CFuzzFile()
    {
        std::remove(m_path.c_str());
        rmdir(m_folder.c_str());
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
    std::string m_folder;
    std::string m_path;
};
