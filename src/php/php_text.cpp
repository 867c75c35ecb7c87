#include "php/php_scripts.h"

#include "platform/ascii.h"

namespace lumadrin {
namespace {

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (auto pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
    return text;
}

}  // namespace

std::string PhpStringText(const std::string& value) {
    std::string out;
    for (char c : value) {
        if (c == '\\' || c == '"' || c == '$') out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

std::string PhpPageText(const std::string& value) {
    // "<?" opens PHP code, and so does <script language="php"> on PHP 5.
    std::string text = ReplaceAll(value, "<?", "&lt;?");
    for (std::size_t pos = 0; (pos = text.find('<', pos)) != std::string::npos; ++pos) {
        if (EqualIgnoringAsciiCase(std::string_view(text).substr(pos, 7), "<script"))
            text.replace(pos, 1, "&lt;");
    }
    return text;
}

std::string PhpPageAttribute(const std::string& value) {
    return PhpPageText(ReplaceAll(value, "\"", "&quot;"));
}

}  // namespace lumadrin
