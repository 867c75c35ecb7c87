#include "settings/settings_file.h"

#include <array>
#include <cstdio>
#include <optional>

#include "platform/ascii.h"
#include "platform/cp1250.h"
#include "platform/ini_file.h"

namespace lumadrin {
namespace {

enum class Form { Text, Integer, Colour, Switch, Look };

struct KeyDescriptor {
    const char* section;
    const char* key;
    Form form;
    std::string GallerySettings::*text = nullptr;
    std::int32_t GallerySettings::*number = nullptr;
    bool GallerySettings::*flag = nullptr;
    std::optional<IntegerRange> range = std::nullopt;
};

using S = GallerySettings;

bool IsLookName(const std::string& value) {
    return EqualIgnoringAsciiCase(value, kClassicLook) || EqualIgnoringAsciiCase(value, kModernLook);
}
constexpr const char* kMainSection = "hlavni";
constexpr const char* kPhp = "php";
// Options the original settings files do not know. The section is written only when one of its keys differs
// from its default (or the file has it already), so the files of users who never touch them stay as before.
constexpr const char* kExtensions = "rozsireni";

KeyDescriptor Text(const char* section, const char* key, std::string S::*field) {
    return {section, key, Form::Text, field};
}
KeyDescriptor Integer(const char* key, std::int32_t S::*field, IntegerRange range) {
    return {kMainSection, key, Form::Integer, nullptr, field, nullptr, range};
}
KeyDescriptor Colour(const char* key, std::int32_t S::*field) {
    return {kMainSection, key, Form::Colour, nullptr, field};
}
// One of the names of the gallery's looks; any other stored value reads as the default look.
KeyDescriptor Look(const char* key, std::string S::*field) {
    return {kExtensions, key, Form::Look, field};
}
KeyDescriptor Switch(const char* section, const char* key, bool S::*field) {
    return {section, key, Form::Switch, nullptr, nullptr, field};
}

const std::array<KeyDescriptor, 35>& Keys() {
    static const std::array<KeyDescriptor, 35> keys = {
        Text(kMainSection, "nazev", &S::nazev),
        Integer("sirkastranky", &S::sirkastranky, kPageWidthRange),
        Integer("sloupce", &S::sloupce, kColumnsRange),
        Integer("radky", &S::radky, kRowsRange),
        Colour("pozadistranky", &S::pozadistranky),
        Colour("barvatextu", &S::barvatextu),
        Switch(kMainSection, "vicestranek", &S::vicestranek),
        Switch(kMainSection, "nazvy", &S::nazvy),
        Switch(kMainSection, "otevrit", &S::otevrit),
        Text(kMainSection, "velikostobrazku", &S::velikostobrazku),
        Text(kMainSection, "velikostnahledu", &S::velikostnahledu),
        Colour("pozadinahledu", &S::pozadinahledu),
        Switch(kMainSection, "ramecek", &S::ramecek),
        Integer("kompreseobrazek", &S::kompreseobrazek, kQualityRange),
        Integer("kompresenahled", &S::kompresenahled, kQualityRange),
        Switch(kPhp, "php", &S::php),
        Switch(kPhp, "dalsi", &S::dalsi),
        Switch(kPhp, "nazevgalerie", &S::nazevgalerie),
        Switch(kPhp, "nazevobrazku", &S::nazevobrazku),
        Switch(kPhp, "diskuse", &S::diskuse),
        Switch(kPhp, "exif", &S::exif),
        Switch(kPhp, "kamera", &S::kamera),
        Switch(kPhp, "rozliseni", &S::rozliseni),
        Switch(kPhp, "velikost", &S::velikost),
        Switch(kPhp, "cas", &S::cas),
        Switch(kPhp, "clona", &S::clona),
        Switch(kPhp, "iso", &S::iso),
        Switch(kPhp, "blesk", &S::blesk),
        Text(kPhp, "email", &S::email),
        Switch(kPhp, "nahledypruchozi", &S::nahledypruchozi),
        Switch(kExtensions, "otocit", &S::otocit),
        Switch(kExtensions, "vynechat", &S::vynechat),
        Text(kExtensions, "spravaheslo", &S::spravaheslo),
        Look("vzhled", &S::vzhled),
        Switch(kExtensions, "alba", &S::alba),
    };
    return keys;
}

// `value` is already trimmed and unquoted; `present` is false for a missing key.
void Apply(const KeyDescriptor& d, GallerySettings& s, bool present, const std::string& value) {
    static const GallerySettings defaults;
    std::int32_t number = 0;
    bool parsed = present && TryParseInteger(value, number);
    switch (d.form) {
        case Form::Text:
            s.*d.text = present ? value : defaults.*d.text;
            break;
        case Form::Look:
            s.*d.text = present && IsLookName(value) ? AsciiLowerCase(value) : defaults.*d.text;
            break;
        case Form::Integer:
            s.*d.number = d.range->Clamp(parsed ? number : defaults.*d.number);
            break;
        case Form::Colour:
            s.*d.number = parsed ? number : defaults.*d.number;
            break;
        case Form::Switch:
            s.*d.flag = parsed ? number != 0 : defaults.*d.flag;
            break;
    }
}

// What a typed value of `d` must be, as a message words it after "<key> takes".
std::string AcceptedForms(const KeyDescriptor& d) {
    static const GallerySettings defaults;
    switch (d.form) {
        case Form::Text:
            return "any text";
        case Form::Look:
            return std::string(kClassicLook) + " or " + kModernLook;
        case Form::Integer:
            return "a whole number from " + std::to_string(d.range->min) + " to " +
                   std::to_string(d.range->max);
        case Form::Colour: {
            char example[16];
            std::snprintf(example, sizeof example, "0x%06X", static_cast<unsigned>(defaults.*d.number));
            return std::string("a whole number (a colour as 0xBBGGRR, e.g. ") + example + ")";
        }
        case Form::Switch:
            return "0 or 1";
    }
    return {};
}

bool TypedValueFits(const KeyDescriptor& d, const std::string& value) {
    if (d.form == Form::Text) return true;
    if (d.form == Form::Look) return IsLookName(value);
    std::int32_t number = 0;
    if (!TryParseInteger(value, number)) return false;
    switch (d.form) {
        case Form::Integer:
            return number >= d.range->min && number <= d.range->max;
        case Form::Switch:
            return number == 0 || number == 1;
        case Form::Text:
        case Form::Look:
        case Form::Colour:
            break;
    }
    return true;
}

std::string Written(const KeyDescriptor& d, const GallerySettings& s) {
    switch (d.form) {
        case Form::Text:
        case Form::Look:
            return s.*d.text;
        case Form::Integer:
        case Form::Colour:
            return std::to_string(s.*d.number);
        case Form::Switch:
            return s.*d.flag ? "1" : "0";
    }
    return {};
}

bool IsExtension(const KeyDescriptor& d) {
    return std::string_view(d.section) == kExtensions;
}

// Whether the extensions section is written for these settings: one of its keys differs from its default.
bool ExtensionsDiffer(const GallerySettings& s) {
    static const GallerySettings defaults;
    for (const auto& d : Keys())
        if (IsExtension(d) && Written(d, s) != Written(d, defaults)) return true;
    return false;
}

// A sentinel that no value can be: values are read up to a line end.
const std::string kMissing = "\n";

// Whether a value the file holds is already the number that would be written, in a form of its own
// ("0x2D0" for 720): its line then stays as its author wrote it. Text values are compared by the file.
bool HoldsSameNumber(const KeyDescriptor& d, const std::string& stored, const GallerySettings& s) {
    std::int32_t number = 0;
    return d.form != Form::Text && d.form != Form::Look && stored != kMissing &&
           TryParseInteger(stored, number) && std::to_string(number) == Written(d, s);
}

void ApplyFile(const IniFile& ini, GallerySettings& settings) {
    for (const auto& d : Keys()) {
        std::string value = ini.ReadString(d.section, d.key, kMissing);
        Apply(d, settings, value != kMissing, value);
    }
}

}  // namespace

void LoadSettings(const std::filesystem::path& path, GallerySettings& settings) {
    ApplyFile(IniFile(path), settings);
}

void LoadNamedSettings(const std::filesystem::path& path, GallerySettings& settings) {
    IniFile ini(path);
    ini.RequireRead(Cz("Soubor nastavení"));
    ApplyFile(ini, settings);
}

void SaveSettings(const std::filesystem::path& path, const GallerySettings& settings, bool durable) {
    IniFile ini(path);
    const bool extensions = ExtensionsDiffer(settings);
    for (const auto& d : Keys()) {
        // A key the file holds is always updated, so that switching an option back to its default sticks.
        const std::string stored = ini.ReadString(d.section, d.key, kMissing);
        if (IsExtension(d) && !extensions && stored == kMissing) continue;
        if (HoldsSameNumber(d, stored, settings)) continue;
        ini.WriteString(d.section, d.key, Written(d, settings));
    }
    ini.Save(durable);
}

bool ApplySettingsValue(GallerySettings& settings, std::string_view key, std::string_view raw_value) {
    for (const auto& d : Keys()) {
        if (!EqualIgnoringAsciiCase(d.key, key)) continue;
        Apply(d, settings, true, ProfileValue(raw_value));
        return true;
    }
    return false;
}

TypedValueCheck CheckTypedSettingsValue(std::string_view key, std::string_view raw_value,
                                        std::string& requirement) {
    for (const auto& d : Keys()) {
        if (!EqualIgnoringAsciiCase(d.key, key)) continue;
        if (TypedValueFits(d, ProfileValue(raw_value))) return TypedValueCheck::Fits;
        requirement = std::string(d.key) + " takes " + AcceptedForms(d);
        return TypedValueCheck::Refused;
    }
    return TypedValueCheck::UnknownKey;
}

std::vector<SettingsEntry> StoredSettingsEntries(const GallerySettings& settings) {
    std::vector<SettingsEntry> entries;
    const bool extensions = ExtensionsDiffer(settings);
    for (const auto& d : Keys())
        if (!IsExtension(d) || extensions) entries.push_back({d.section, d.key, Written(d, settings)});
    return entries;
}

}  // namespace lumadrin
