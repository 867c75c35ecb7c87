// libFuzzer target: the INI profile reader and the settings file over untrusted bytes. The first byte
// chooses what else is tried; the rest is the file.
//   bit 0: write one key into the file and read it back (the writer and the reader agree on the file)
//   bit 1: the file's first line as a typed "key=value", checked and applied as the terminal front end does
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/error.h"
#include "platform/ini_file.h"
#include "settings/settings_file.h"
#include "support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumadrin;
    if (size == 0) return 0;
    const std::uint8_t choice = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::filesystem::path path = fuzz::InputFile("lumadrin.ini", bytes);

    GallerySettings settings;
    LoadSettings(path, settings);
    volatile std::size_t sink = 0;
    for (const SettingsEntry& entry : StoredSettingsEntries(settings)) sink = sink + entry.value.size();

    IniFile ini(path);
    for (std::string_view key : {"nazev", "sloupce", "NAZEV", ""})
        sink = sink + ini.ReadString("hlavni", key, "-").size() + ini.ReadString("php", key, "").size();

    if (choice & 1) {
        ini.WriteString("hlavni", "nazev", "Hory");
        ini.WriteString("rozsireni", "vzhled", "moderni");
        ini.Save();
        const IniFile again(path);
        if (again.ReadString("hlavni", "nazev", "") != "Hory" ||
            again.ReadString("rozsireni", "vzhled", "") != "moderni")
            std::abort();  // what was written does not read back
    }
    if (choice & 2) {
        const std::string_view line = bytes.substr(0, bytes.find_first_of("\r\n"));
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos) {
            std::string requirement;
            const std::string_view key = line.substr(0, equals), value = line.substr(equals + 1);
            const TypedValueCheck check = CheckTypedSettingsValue(key, value, requirement);
            if ((check == TypedValueCheck::UnknownKey) == ApplySettingsValue(settings, key, value))
                std::abort();
        }
    }
    return 0;
}
