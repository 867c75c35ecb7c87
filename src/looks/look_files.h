#pragma once
// The looks' files, built into the program so a gallery never depends on where it was installed.
#include <span>
#include <string_view>

namespace lumadrin {

struct LookFile {
    std::string_view name;
    std::string_view bytes;
};

// Files a modern gallery carries in its vzhled/ folder, copied byte for byte.
std::span<const LookFile> ModernLookFiles();

// A template of the modern look by its file name in src/looks/moderni/sablony/ ("strana.html");
// throws std::logic_error for an unknown name.
std::string_view ModernLookTemplate(std::string_view name);

// A template of the classic look's pages by its file name in src/looks/klasicky/sablony/; throws
// std::logic_error for an unknown name.
std::string_view ClassicLookTemplate(std::string_view name);

}  // namespace lumadrin
