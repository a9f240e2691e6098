#pragma once

#include <string>
#include <vector>

// index.html in the out folder: every picture the sessions listed (<session>.list,
// lines of name TAB caption, and TAB beside for a picture to show beside the one before
// it), in their order, captioned, under a heading per session; then jqxsetup.png and
// jqxsetup-save-fails.png, where the shell script took them.
void WriteIndexPage(const std::string &outFolder, const std::vector<std::string> &sessions);
