#pragma once
// Regional settings, read once from the environment's locale and then passed around as a value, so writers
// never consult globals and tests can pin them.
#include <memory>
#include <string>
#include <string_view>

namespace lumadrin {

struct RegionalSettings {
    std::string numeric_locale = "C";  // ICU locale ids, "C" for the C/POSIX locale
    std::string time_locale = "C";
    std::string collation_locale = "C";
    std::string decimal_separator = ".";            // Windows-1250 bytes
    std::string short_date_pattern = "yyyy-MM-dd";  // ICU pattern of the short date (date only)

    // The short date of a calendar day, Windows-1250 bytes.
    std::string FormatShortDate(int year, int month, int day) const;
};

// Today's local date in the short form of `regional` (the date under each gallery page).
std::string TodayShortDate(const RegionalSettings& regional);

// C/POSIX: "." and an ISO-like short date.
RegionalSettings CLocaleRegionalSettings();

// LC_ALL, then LC_NUMERIC / LC_TIME / LC_COLLATE, then LANG. A collation of C or POSIX (a system with no
// regional choice: a server, a container, a fresh account) orders names as Czech does: every text of the
// gallery is Czech, and its photos and albums would otherwise be listed "Čechy" before "Cesta" and "Chata"
// before "Dům".
RegionalSettings RegionalSettingsFromEnvironment();

// Settings for one locale name such as "cs_CZ.UTF-8" (all three categories).
RegionalSettings RegionalSettingsFor(std::string_view posix_locale);

// The locale-aware, case-insensitive comparison that orders file names (ICU collator at secondary strength).
class FileNameCollator {
  public:
    explicit FileNameCollator(const std::string& collation_locale);
    ~FileNameCollator();
    FileNameCollator(FileNameCollator&&) noexcept;
    FileNameCollator& operator=(FileNameCollator&&) noexcept;

    // Negative, zero or positive, for UTF-8 names (file-system bytes).
    int Compare(std::string_view a_utf8, std::string_view b_utf8) const;
    bool Less(std::string_view a, std::string_view b) const { return Compare(a, b) < 0; }

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lumadrin
