#include "settings/page_vocabulary.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/cp1250.h"
#include "platform/file_identity.h"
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
    // The file is read again only when it has changed: a build looks words up for every page of every album.
    // One changed so recently that a second change could keep its identity is read every time.
    constexpr std::int64_t kSettleNs = 2'000'000'000;
    struct Read {
        std::filesystem::path path;
        FileIdentity identity;
        IniFile file;
    };
    static std::mutex mutex;
    static std::optional<Read> last;
    const std::optional<FileIdentity> identity = IdentityOfFile(vocabulary_path);
    if (!identity || !IsSettled(*identity, NowNanoseconds(), kSettleNs))
        return IniFile(vocabulary_path).ReadString(kSection, key, "");
    std::lock_guard lock(mutex);
    if (!last || last->path != vocabulary_path || last->identity != *identity)
        last.emplace(Read{vocabulary_path, *identity, IniFile(vocabulary_path)});
    return last->file.ReadString(kSection, key, "");
}

std::filesystem::path EnsurePageVocabulary(const std::filesystem::path& folder) {
    auto path = folder / kPageVocabularyFileName;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) WritePageWordDefaults(path);
    return path;
}

}  // namespace lumadrin
