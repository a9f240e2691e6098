/*
 * Writes index.html in the out folder, one heading per session in the given order, each followed
 * by the figures its <session>.list names. Lines marked beside are wrapped with the line before
 * them in one nowrap div. Every text is passed through Escaped before it reaches the HTML. A
 * missing list file reads as an empty list, so that session's heading shows with no figures. The
 * two setup-tool pictures follow under one heading, but only those whose files exist.
 */
#include "index_page.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Replaces the four characters HTML treats specially and passes every other byte through, so
// a<b&"c" becomes a&lt;b&amp;&quot;c&quot;.
std::string Escaped(const std::string &text)
{
    std::string out;
    for (char c : text)
        out += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : c == '"' ? "&quot;" : std::string(1, c);
    return out;
}

// The caption doubles as the image's alt text, and the picture links to its full-size file.
void Figure(std::ofstream &page, const std::string &file, const std::string &caption)
{
    page << "<figure><a href=\"" << Escaped(file) << "\"><img src=\"" << Escaped(file) << "\" width=\"512\" alt=\""
         << Escaped(caption) << "\"></a><figcaption>" << Escaped(caption) << " <small>(" << Escaped(file)
         << ")</small></figcaption></figure>\n";
}

// A line of a session's list: name, caption and, for a picture shown beside the one
// before it, "beside", apart by tabs.
struct t_listed {
    std::string file;
    std::string caption;
    bool beside;
};

std::vector<t_listed> ReadList(const std::string &path)
{
    std::vector<t_listed> listed;
    std::ifstream list(path);
    std::string line;
    while (std::getline(list, line)) {
        // A line "menu\tMain menu\tbeside" gives menu.png, "Main menu" and true. A line with no
        // tab is all name with an empty caption. With one tab, second stays npos, the length
        // wraps, and the caption runs to the line's end.
        const size_t tab = line.find('\t');
        const size_t second = tab == std::string::npos ? tab : line.find('\t', tab + 1);
        listed.push_back({line.substr(0, tab) + ".png",
                          tab == std::string::npos ? "" : line.substr(tab + 1, second - tab - 1),
                          second != std::string::npos && line.substr(second + 1) == "beside"});
    }
    return listed;
}

}  // namespace

void WriteIndexPage(const std::string &outFolder, const std::vector<std::string> &sessions)
{
    std::ofstream page(outFolder + "/index.html");
    page << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Junctiva: every screen</title>\n"
            "<style>body{font-family:sans-serif;background:#333;color:#eee}"
            "figure{display:inline-block;margin:8px;vertical-align:top;width:512px}"
            ".pair{display:inline-block;white-space:nowrap}.pair figure{white-space:normal}"
            "img{border:1px solid #888}</style></head><body>\n<h1>Junctiva: every screen at 1024 x 768</h1>\n";
    for (const std::string &session : sessions) {
        page << "<h2>" << Escaped(session) << "</h2>\n";
        const std::vector<t_listed> listed = ReadList(outFolder + "/" + session + ".list");
        // Only the next line's beside is read, so beside on the first line, or on a line already
        // drawn as a pair's second, starts no pair.
        for (size_t i = 0; i < listed.size(); ++i) {
            // A pair stays on one row, however wide the window.
            const bool pair = i + 1 < listed.size() && listed[i + 1].beside;
            if (pair)
                page << "<div class=\"pair\">\n";
            Figure(page, listed[i].file, listed[i].caption);
            if (pair) {
                ++i;
                Figure(page, listed[i].file, listed[i].caption);
                page << "</div>\n";
            }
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
        // The heading is written once, before the first picture that exists, and not at all when
        // neither exists.
        if (!setupHeading)
            page << "<h2>jqxsetup</h2>\n";
        setupHeading = true;
        Figure(page, picture.file, picture.caption);
    }
    page << "</body></html>\n";
}
