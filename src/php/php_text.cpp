/*
 * Builds the PHP text that the script writers insert: strtr tables between Windows-1250 and UTF-8,
 * escaping for PHP strings and HTML, and the look-specific filled templates. ScriptLookOf maps
 * settings to an encoding and flags, and RequestValueLines, StoreFunctions and PhotoFileFunction
 * use that look to choose which table fills each placeholder.
 */
#include "php/php_scripts.h"
#include "php/script_parts.h"

#include "platform/ascii.h"
#include "platform/cp1250.h"

namespace lumadrin {
namespace {

// The search resumes after the inserted text, so a `to` that contains `from` is not replaced
// again.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (auto pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
    return text;
}

// Every byte, printable or not, becomes "\x" and two lower-case hex digits, e.g. 0xC8 gives \xc8.
std::string EscapedBytes(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

}  // namespace

// Keys are the bytes 0x80 to 0xFF, each escaped; the values are their UTF-8 forms. strtr leaves
// unlisted ASCII bytes as they are.
std::string PhpWindows1250ToUtf8Table() {
    std::string table = "array(";
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        const std::string utf8 = Cp1250ToUtf8(one);
        // A comma before every entry but the first: 128 entries, no trailing comma.
        if (byte > 0x80) table += ",";
        table += "\"" + EscapedBytes(one) + "\"=>\"" + EscapedBytes(utf8) + "\"";
    }
    return table + ")";
}

// The same 128 pairs with key and value swapped.
std::string PhpUtf8ToWindows1250Table() {
    std::string table = "array(";
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        if (byte > 0x80) table += ",";
        table += "\"" + EscapedBytes(Cp1250ToUtf8(one)) + "\"=>\"" + EscapedBytes(one) + "\"";
    }
    return table + ")";
}

ScriptLook ScriptLookOf(const GallerySettings& settings) {
    // A modern look is UTF-8 and answers JSON only with the discussion on; otherwise Windows-1250
    // and never JSON. The discussion flag follows settings.diskuse in both.
    if (HasModernLook(settings)) return {TextEncoding::kUtf8, "utf-8", settings.diskuse, settings.diskuse};
    return {TextEncoding::kWindows1250, "windows-1250", false, settings.diskuse};
}

std::string RequestValueLines(const ScriptLook& look) {
    std::string lines(RequestValueTemplate());
    // Only UTF-8 scripts get this line: a GET value that fails preg_match('//u'), i.e. is not
    // valid UTF-8, is converted from Windows-1250.
    if (look.encoding == TextEncoding::kUtf8)
        lines += "\nforeach ($_GET as $k=>$v) if (!preg_match('//u',$v)) $_GET[$k]=strtr($v," +
                 PhpWindows1250ToUtf8Table() + ");";
    return lines;
}

std::string StoreFunctions(const ScriptLook& look) {
    const bool utf8 = look.encoding == TextEncoding::kUtf8;
    // Each look gets text functions with the table toward its own encoding; the store functions
    // then get the UTF-8-to-Windows-1250 name table in UTF-8 and an empty array otherwise, so
    // derived names end up Windows-1250 in both.
    const std::string text = utf8 ? ReplaceAll(std::string(Utf8TextFunctionsTemplate()),
                                               "{{utf-8 of windows-1250}}", PhpWindows1250ToUtf8Table())
                                  : ReplaceAll(std::string(Windows1250TextFunctionsTemplate()),
                                               "{{windows-1250 of utf-8}}", PhpUtf8ToWindows1250Table());
    return text + "\n" +
           ReplaceAll(ReplaceAll(std::string(StoreFunctionsTemplate()), "{{windows-1250 of name}}",
                                 utf8 ? PhpUtf8ToWindows1250Table() : "array()"),
                      "{{discussion on}}", look.discussion ? "true" : "false");
}

std::string PhotoFileFunction(const ScriptLook& look) {
    // The opposite choice: Windows-1250 names need the table to reach the UTF-8 file names, UTF-8
    // ones get an empty array.
    return ReplaceAll(std::string(PhotoFileFunctionTemplate()), "{{utf-8 of windows-1250}}",
                      look.encoding == TextEncoding::kUtf8 ? "array()" : PhpWindows1250ToUtf8Table());
}

std::string PhpEscapedString(std::string_view bytes) {
    std::string text = "\"";
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // Example: a$b becomes "a\x24b", so PHP interpolates nothing.
        if (byte < 0x20 || byte >= 0x7F || c == '\\' || c == '"' || c == '$')
            text += EscapedBytes(std::string_view(&c, 1));
        else
            text += c;
    }
    return text + "\"";
}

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
    // Steps past each "<" found, so "&lt;" (which holds none) is never rescanned; any case of
    // "<script" is caught.
    for (std::size_t pos = 0; (pos = text.find('<', pos)) != std::string::npos; ++pos) {
        if (EqualIgnoringAsciiCase(std::string_view(text).substr(pos, 7), "<script"))
            text.replace(pos, 1, "&lt;");
    }
    return text;
}

std::string PhpPageAttribute(const std::string& value) {
    // Quotes go first; "&quot;" adds no "<", so PhpPageText then treats it as any text.
    return PhpPageText(ReplaceAll(value, "\"", "&quot;"));
}

}  // namespace lumadrin

namespace lumadrin {

std::string PhpHtmlText(const std::string& value) {
    std::string out;
    for (char c : value) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                // The apostrophe as a numeric reference, so the text also fits single-quoted
                // attributes.
                out += "&#039;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string PhpHtmlAttribute(const std::string& value) {
    // PhpHtmlText already escapes both kinds of quotes, so the two give the same result.
    return PhpHtmlText(value);
}

}  // namespace lumadrin
