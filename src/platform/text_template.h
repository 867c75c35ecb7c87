#pragma once
// Generated files whose lines are mostly fixed are kept as templates that read like the file itself.
//
// A template is UTF-8 source text, one output line per template line. `{{name}}` is replaced by the value of
// that name (Windows-1250 bytes, inserted as they are). A line starting with `{{?cond}}` is written only when
// `cond` is among the true conditions. A value holding line feeds becomes several lines. Czech literals are
// converted to Windows-1250 before filling.
#include <filesystem>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_file.h"

namespace lumadrin {

class TextTemplate {
  public:
    explicit TextTemplate(std::string_view utf8_template);

    TextTemplate& Set(const std::string& name, std::string value);
    TextTemplate& When(const std::string& condition, bool on);

    // The filled lines, without line ends. An unknown placeholder is a programming error (std::logic_error).
    std::vector<std::string> Lines() const;

  private:
    std::string text_;  // Windows-1250
    std::map<std::string, std::string> values_;
    std::set<std::string> conditions_;
};

// Writes the filled lines, each ended by CR LF, into an open file.
void WriteLines(TextFileWriter& file, const TextTemplate& text);

// Creates (or replaces) the file at `path` holding the filled lines; every write is checked.
void WriteTemplateFile(const std::filesystem::path& path, const TextTemplate& text,
                       TextEncoding encoding = TextEncoding::kWindows1250);

}  // namespace lumadrin
