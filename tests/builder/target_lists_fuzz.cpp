// libFuzzer target: the album list and the run journal over untrusted bytes (the first byte picks the reader).
// Whatever either reads must be a name the build itself writes: an album path of plain folder names below the
// target, an image name of one path component; a removal on its word can then reach nothing outside the
// target.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "builder/album_record.h"
#include "builder/gallery_names.h"
#include "builder/run_journal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumadrin;
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 1) {
        const RunJournal journal = RunJournal::FromText(text);
        if (journal.foreign() && !journal.empty()) std::abort();
        for (const std::string& album : journal.Albums()) {
            if (!IsAlbumPath(album)) std::abort();
            for (const std::string& photo : journal.PhotosOf(album))
                if (!IsDerivedImageName(photo)) std::abort();
        }
        for (const std::string& photo : journal.PhotosOf(""))
            if (!IsDerivedImageName(photo)) std::abort();
        if (!journal.foreign() && RunJournal::FromText(journal.Serialize()).Serialize() != journal.Serialize())
            std::abort();
    } else {
        const AlbumList list = AlbumListFromText(text);
        if (list.foreign && !list.paths.empty()) std::abort();
        for (const std::string& path : list.paths)
            if (!IsAlbumPath(path) || path.find("..") != std::string::npos || path.front() == '/') std::abort();
    }
    return 0;
}
