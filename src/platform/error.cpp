#include "platform/error.h"

#include <locale.h>
#include <string.h>

#include "platform/cp1250.h"

namespace lumadrin {
namespace {

// Made once and never changed. LC_CTYPE comes along with LC_MESSAGES so that glibc hands its Czech texts
// out as UTF-8, whatever the process's own character set is.
locale_t CzechMessages() {
    static const locale_t czech =
        newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, "cs_CZ.UTF-8", static_cast<locale_t>(nullptr));
    return czech;
}

locale_t PlainMessages() {
    static const locale_t plain = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return plain;
}

}  // namespace

std::string VisibleInMessage(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\0')
            out += "\\0";
        else
            out.push_back(c);
    }
    return out;
}

std::string PathForMessage(const std::filesystem::path& path) {
    return Utf8ToCp1250Lossy(path.string());
}

void ThrowUnableToWrite(const std::filesystem::path& path) {
    throw Failure("Unable to write to " + PathForMessage(path));
}

std::string SystemErrorText(int error) {
    // glibc's texts are UTF-8 in the Czech locale and ASCII in the C locale; either way converted here.
    if (const locale_t czech = CzechMessages()) return Utf8ToCp1250Lossy(strerror_l(error, czech));
    if (const locale_t plain = PlainMessages()) return Utf8ToCp1250Lossy(strerror_l(error, plain));
    return "error " + std::to_string(error);
}

}  // namespace lumadrin
