#pragma once
// Text files that a person names or edits (settings, page words, caption lists) read whole, but only up to a
// size that no real file of the kind reaches: a file named by mistake (a disk image, a log, a pipe) must
// neither block the program nor take its memory. Only a regular file is opened, without blocking; the bytes
// are held once, in a buffer of the file's size.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace lumadrin {

enum class BoundedReadOutcome {
    Read,        // `data` holds the whole file
    Missing,     // nothing of that name
    Folder,      // a folder of that name
    NotRegular,  // a pipe, socket or device
    TooLarge,    // larger than the limit: nothing was kept
    Failed,      // could not be opened or read: `error` says why
};

struct BoundedRead {
    BoundedReadOutcome outcome = BoundedReadOutcome::Failed;
    int error = 0;  // the errno value of a failure
    std::string data;
};

BoundedRead ReadBoundedFile(const std::filesystem::path& path, std::size_t limit);

// Whether `path` is a regular file (never followed through a link) holding exactly `bytes`: what a build
// asks before it writes a file, to leave one that would not change untouched.
bool HoldsBytes(const std::filesystem::path& path, std::string_view bytes);

// "<what> <path> je příliš velký (víc než <limit>) a nebude načten.", Windows-1250. `what` names the kind of
// file, a masculine noun phrase in Czech ("Soubor nastavení", "Seznam popisků").
std::string TooLargeMessage(std::string_view what, const std::filesystem::path& path, std::size_t limit);

// Why a file that must be read was not, as a Czech sentence naming it: missing, a folder, not a regular file,
// too large or the system's reason. Empty for BoundedReadOutcome::Read.
std::string UnreadMessage(std::string_view what, const std::filesystem::path& path, const BoundedRead& read,
                          std::size_t limit);

}  // namespace lumadrin
