#pragma once
// "nápověda": the desktop program's part of the README, made a page that the browser shows.
#include <QString>
#include <filesystem>

namespace lumadrin::ui {

// The section "## Desktop program" of a README in Markdown (up to the next section of its level), without
// its pictures, as a whole HTML page.
QString HelpPageHtml(const QString& readme);

// Writes the page of the README built into the program into `folder` (made when missing) and returns its
// path. Throws Failure naming the file when it cannot be written.
std::filesystem::path WriteHelpPage(const std::filesystem::path& folder);

// Where the page is written: the user's cache folder for the program.
std::filesystem::path HelpPageFolder();

}  // namespace lumadrin::ui
