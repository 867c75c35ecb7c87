#pragma once
// "nápověda": the program's Czech help page (napoveda.html, built into the program), written out for the
// browser to show.
#include <filesystem>

namespace lumadrin::ui {

// Writes the help page built into the program into `folder` (made when missing) and returns its path.
// Throws Failure naming the file when it cannot be written.
std::filesystem::path WriteHelpPage(const std::filesystem::path& folder);

// Where the page is written: the user's cache folder for the program.
std::filesystem::path HelpPageFolder();

}  // namespace lumadrin::ui
