#pragma once

#include <string>
#include <vector>

// index.html in the out folder: every picture the sessions listed (<session>.list,
// lines of name TAB caption, and TAB beside for a picture to show beside the one before
// it), in their order, captioned, under a heading per session; then jqxsetup.png, when
// the shell script took it.
void WriteIndexPage(const std::string &outFolder, const std::vector<std::string> &sessions);
