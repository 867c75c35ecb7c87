// libFuzzer target: the rebuild record's text over untrusted bytes. The record ends in a checksum of all
// before it, which random bytes almost never match: with bit 0 of the first byte set, the rest is taken as
// the record's body and the target adds the end line that fits it (photo count and checksum), so the photo
// lines themselves are fuzzed. Whatever is read must serialize to a text that reads back as the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "builder/build_record.h"
#include "builder/gallery_names.h"

namespace {

constexpr const char* kFingerprint =
    "version 1 jpeg 2 large 800 q85 thumbnail 120 q75 canvas #FFFFFF upright 1";

std::string EndLine(std::string_view body) {
    std::uint64_t hash = 0xcbf29ce484222325u;  // FNV-1a 64
    for (unsigned char c : body) {
        hash ^= c;
        hash *= 0x100000001b3u;
    }
    std::size_t lines = 0;
    for (char c : body) lines += c == '\n';
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return "end " + std::to_string(lines >= 2 ? lines - 2 : 0) + " " + hex + "\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumadrin;
    if (size == 0) return 0;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 1) text += EndLine(text);

    const BuildRecord record = BuildRecord::FromText(text, kFingerprint);
    // A record read is one the build could have written: nothing it names leads out of its folder.
    if (record.state() != RecordState::kOurs && record.size() + record.pages().size() > 0) std::abort();
    for (const auto& [name, photo] : record.photos())
        if (!IsDerivedImageName(name)) std::abort();
    for (const std::string& page : record.pages())
        if (!IsRecordedFileName(page)) std::abort();
    const std::string serialized = record.Serialize();
    const BuildRecord again = BuildRecord::FromText(serialized, kFingerprint);
    if (again.size() != record.size() || again.Serialize() != serialized) std::abort();
    return 0;
}
