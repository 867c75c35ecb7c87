#pragma once
#include <string>

namespace lumadrin {

// The first lines of every page the program generates, static or PHP: document type, character set, the
// gallery title as description and keywords, and the program that made it. `title_attribute` is already
// escaped for a double-quoted attribute. Lines are separated by line feeds.
std::string HtmlHead(const std::string& title_attribute);

}  // namespace lumadrin
