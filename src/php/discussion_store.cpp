/*
 * Names and creates the private files of the discussion folder: the per-image discussion files,
 * the form secret and the folder guards. DiscussionFileName encodes a derived name byte by byte
 * and, for a long name, appends a CRC-32 from the table-driven Crc32 here. The earlier and
 * private-earlier names build on the lower-cased name or on DiscussionFileName. Discussion files
 * and klic.php start with kPrivateFirstLine, and CarriedOverDiscussion prepends it to an earlier
 * file's content.
 */
#include "php/discussion_store.h"

#include <sys/random.h>

#include <array>
#include <cstdint>

#include "platform/ascii.h"
#include "platform/cp1250.h"
#include "platform/error.h"
#include "platform/text_file.h"

namespace lumadrin {
namespace {

// CRC-32 as PHP's crc32() computes it (IEEE 802.3, reflected, final complement).
std::uint32_t Crc32(const std::string& bytes) {
    // The table is built once, on first use; each entry is the byte's CRC after eight
    // shift-and-xor steps with the reflected polynomial.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) crc = table[(crc ^ c) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

constexpr char kHexDigits[] = "0123456789abcdef";

}  // namespace

std::string DiscussionFileName(const std::string& image_name) {
    const std::string derived = AsciiLowerCase(image_name);
    std::string name;
    for (unsigned char c : derived) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') {
            name += static_cast<char>(c);
        } else {
            name += '_';
            name += kHexDigits[c >> 4];
            name += kHexDigits[c & 15];
        }
    }
    // Example: a 100-byte name of only non-ASCII bytes encodes to 300 bytes, is cut to 200 and
    // gets "_" and 8 hex digits, 209 bytes before ".php". The CRC is of the lower-cased name, not
    // of the encoded one.
    if (name.size() > 240) {
        const std::uint32_t crc = Crc32(derived);
        name.resize(200);
        name += '_';
        // Eight hex digits, the most significant one first.
        for (int shift = 28; shift >= 0; shift -= 4) name += kHexDigits[(crc >> shift) & 15];
    }
    return name + ".php";
}

std::string EarlierDiscussionFileName(const std::string& image_name) {
    std::string lower = AsciiLowerCase(image_name);
    return lower.substr(0, lower.find('.'));
}

std::string PrivateEarlierDiscussionName(const std::string& disk_name, int n) {
    std::string name = DiscussionFileName(disk_name);
    // Drops the ".php" that DiscussionFileName always appends.
    name.resize(name.size() - 4);  // ".php"
    // An `n` of 1 or less adds no suffix; an `n` of 3 gives ".drivejsi-3.php".
    return name + ".drivejsi" + (n > 1 ? "-" + std::to_string(n) : "") + ".php";
}

void CreateDiscussionFile(const std::filesystem::path& target, const std::string& image_name) {
    TextFileWriter file(target / "diskuse" / DiscussionFileName(image_name));
    file.Write(kPrivateFirstLine);
    file.WriteLine("0");
    file.Close();
}

std::string CarriedOverDiscussion(const std::string& earlier_content) {
    return std::string(kPrivateFirstLine) + earlier_content;
}

void CreateFormSecret(const std::filesystem::path& target) {
    unsigned char secret[32];
    std::size_t got = 0;
    // getrandom may fill fewer bytes than asked, so the loop repeats until all 32 are filled; a
    // return of zero or less throws Failure.
    while (got < sizeof secret) {
        const ssize_t n = ::getrandom(secret + got, sizeof secret - got, 0);
        if (n <= 0) throw Failure(Cz("Nelze získat náhodné číslo pro podpis formuláře hodnocení."));
        got += static_cast<std::size_t>(n);
    }
    const std::string hex = LowerHex(std::string_view(reinterpret_cast<const char*>(secret), sizeof secret));
    TextFileWriter file(target / "diskuse" / "klic.php");
    file.Write(kPrivateFirstLine);
    file.Write(hex + "\n");
    file.Close();
}

void WriteDiscussionFolderGuards(const std::filesystem::path& target) {
    TextFileWriter access(target / "diskuse" / ".htaccess");
    access.WriteLine("Require all denied");
    access.Close();
    // A writer closed straight away leaves index.html empty.
    TextFileWriter(target / "diskuse" / "index.html").Close();
}

}  // namespace lumadrin
