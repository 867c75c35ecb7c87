/*
 * Fills a line-based template. The UTF-8 text is converted to Windows-1250 once, and Set and When
 * record the values and the true conditions. Lines walks the text line by line, drops each line
 * whose condition is off and replaces each placeholder with its value. WriteLines and
 * WriteTemplateFile pass the result to a TextFileWriter, which adds CR LF and replaces the file on
 * Close.
 */
#include "platform/text_template.h"

#include <stdexcept>

#include "platform/cp1250.h"
#include "platform/text_file.h"

namespace lumadrin {

TextTemplate::TextTemplate(std::string_view utf8_template) : text_(Cz(utf8_template)) {}

TextTemplate& TextTemplate::Set(const std::string& name, std::string value) {
    values_[name] = std::move(value);
    return *this;
}

TextTemplate& TextTemplate::When(const std::string& condition, bool on) {
    if (on) {
        conditions_.insert(condition);
    } else {
        conditions_.erase(condition);
    }
    return *this;
}

std::vector<std::string> TextTemplate::Lines() const {
    std::vector<std::string> lines;
    std::string_view rest = text_;
    while (!rest.empty()) {
        auto nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        // A final line feed ends the loop without an extra empty line, so "a\nb\n" gives two
        // lines.
        rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
        if (line.starts_with("{{?")) {
            auto close = line.find("}}");
            if (close == std::string_view::npos) throw std::logic_error("template: unclosed condition");
            // Condition names must match exactly: "{{?modern}}x" writes "x" only while "modern" is
            // on.
            if (!conditions_.contains(std::string(line.substr(3, close - 3)))) continue;
            line.remove_prefix(close + 2);
        }
        std::string out;
        for (std::size_t pos = 0;;) {
            auto open = line.find("{{", pos);
            // When no "{{" is left, open is npos and substr takes the rest of the line.
            out.append(line.substr(pos, open - pos));
            if (open == std::string_view::npos) break;
            auto close = line.find("}}", open);
            if (close == std::string_view::npos) throw std::logic_error("template: unclosed placeholder");
            // Values are inserted as they are and are not scanned again, so a value holding "{{"
            // stays unchanged.
            auto it = values_.find(std::string(line.substr(open + 2, close - open - 2)));
            if (it == values_.end())
                throw std::logic_error("template: no value for " +
                                       std::string(line.substr(open, close - open + 2)));
            out += it->second;
            pos = close + 2;
        }
        // A value may hold several lines of its own.
        for (std::size_t start = 0;;) {
            // The split runs after filling, so a line whose only placeholder has an empty value
            // still gives one empty line.
            auto line_end = out.find('\n', start);
            lines.push_back(out.substr(start, line_end - start));
            if (line_end == std::string::npos) break;
            start = line_end + 1;
        }
    }
    return lines;
}

void WriteLines(TextFileWriter& file, const TextTemplate& text) {
    for (const auto& line : text.Lines()) file.WriteLine(line);
}

void WriteTemplateFile(const std::filesystem::path& path, const TextTemplate& text, TextEncoding encoding) {
    TextFileWriter file(path, encoding);
    WriteLines(file, text);
    file.Close();
}

}  // namespace lumadrin
