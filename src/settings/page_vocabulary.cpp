#include "settings/page_vocabulary.h"

#include <array>
#include <utility>

#include "platform/cp1250.h"
#include "platform/ini_file.h"

namespace lumadrin {
namespace {
constexpr const char* kSection = "jazyk";
}

void WritePageWordDefaults(const std::filesystem::path& file) {
    static const std::array<std::pair<const char*, const char*>, 7> kDefaults = {{
        {"stranka", "Stránka"},
        {"dalsi", "další"},
        {"predchozi", "předchozí"},
        {"zpet", "zpět na přehled"},
        {"hodnoceni", "Vaše hodnocení"},
        {"zobrazeno", "zobrazeno"},
        {"odeslat", "odeslat"},
    }};
    IniFile ini(file);
    for (const auto& [key, word] : kDefaults) ini.WriteString(kSection, key, Cz(word));
    ini.Save();
}

std::string LookupPageWord(std::string_view key, const std::filesystem::path& vocabulary_path) {
    return IniFile(vocabulary_path).ReadString(kSection, key, "");
}

std::filesystem::path EnsurePageVocabulary(const std::filesystem::path& folder) {
    auto path = folder / kPageVocabularyFileName;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) WritePageWordDefaults(path);
    return path;
}

}  // namespace lumadrin
