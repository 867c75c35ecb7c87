/*
 * Returns the embedded PHP template of a name, less one final line feed.
 */
#include "php/script_templates.h"

namespace lumadrin {

std::string_view PhpScriptTemplate(std::string_view name) {
    std::string_view bytes = EmbeddedPhpScriptTemplate(name);
    if (!bytes.empty() && bytes.back() == '\n') bytes.remove_suffix(1);
    return bytes;
}

}  // namespace lumadrin
