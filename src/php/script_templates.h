#pragma once
// The PHP scripts of a gallery and the parts they share, as templates: the files of src/php/sablony/, built
// into the program. Each is PHP as the gallery gets it, with named placeholders ({{name}}) and marked
// optional lines ({{?condition}}) that TextTemplate fills in (the parts are put in by name, see
// script_parts.h).
#include <string_view>

namespace lumadrin {

// The template of `name` (a file name in src/php/sablony/, "zobraz.php"), without the line feed that ends the
// file; throws std::logic_error for an unknown name.
std::string_view PhpScriptTemplate(std::string_view name);

// The embedded file itself, line feed and all (generated at build time).
std::string_view EmbeddedPhpScriptTemplate(std::string_view name);

}  // namespace lumadrin
