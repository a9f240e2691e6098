#include "index_page.h"

#include <filesystem>
#include <fstream>

namespace {

std::string Escaped(const std::string &text)
{
    std::string out;
    for (char c : text)
        out += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : c == '"' ? "&quot;" : std::string(1, c);
    return out;
}

void Figure(std::ofstream &page, const std::string &file, const std::string &caption)
{
    page << "<figure><a href=\"" << Escaped(file) << "\"><img src=\"" << Escaped(file) << "\" width=\"512\" alt=\""
         << Escaped(caption) << "\"></a><figcaption>" << Escaped(caption) << " <small>(" << Escaped(file)
         << ")</small></figcaption></figure>\n";
}

}  // namespace

void WriteIndexPage(const std::string &outFolder, const std::vector<std::string> &sessions)
{
    std::ofstream page(outFolder + "/index.html");
    page << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Junctiva: every screen</title>\n"
            "<style>body{font-family:sans-serif;background:#333;color:#eee}"
            "figure{display:inline-block;margin:8px;vertical-align:top;width:512px}"
            "img{border:1px solid #888}</style></head><body>\n<h1>Junctiva: every screen at 1024 x 768</h1>\n";
    for (const std::string &session : sessions) {
        page << "<h2>" << Escaped(session) << "</h2>\n";
        std::ifstream list(outFolder + "/" + session + ".list");
        std::string line;
        while (std::getline(list, line)) {
            const size_t tab = line.find('\t');
            Figure(page, line.substr(0, tab) + ".png", tab == std::string::npos ? "" : line.substr(tab + 1));
        }
    }
    // jqxsetup's pictures, taken before by screens.sh where it has a virtual X server.
    const struct {
        const char *file;
        const char *caption;
    } setupPictures[] = {
        {"jqxsetup.png", "jqxsetup's window on a virtual X server"},
        {"jqxsetup-save-fails.png", "its error box after \"Save configuration and quit\" when the settings folder "
                                    "cannot be written"},
    };
    bool setupHeading = false;
    for (const auto &picture : setupPictures) {
        if (!std::filesystem::exists(outFolder + "/" + picture.file))
            continue;
        if (!setupHeading)
            page << "<h2>jqxsetup</h2>\n";
        setupHeading = true;
        Figure(page, picture.file, picture.caption);
    }
    page << "</body></html>\n";
}
