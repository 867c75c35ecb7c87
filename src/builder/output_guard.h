#pragma once
// A build replaces or removes only files it can show it wrote. Before anything is written, every file that
// stands where the gallery will write, and every image folder it writes into, is checked against what the
// target shows of earlier builds:
// - a gallery of ours is a target with a record of ours, or whose index.html is one of our pages (it links
//   the style sheet stylzfk.css; galleries of earlier versions had no record);
// - an image folder (original/, nahled/ and, in the modern look, original2x/, nahled2x/) of a target that
//   holds no gallery of ours may hold no JPEG file at all: it is somebody's folder of photos (the source
//   folder built into itself, say). In a gallery with a record, a JPEG the record and the journal of a
//   killed run do not name is accepted only when it is no larger than the image the build makes there;
// - a page (index.html, strana<N>.html) is replaced only when the record names it or it is one of ours;
//   popisky.txt and nastaveni.ini only in a gallery of ours; the files whose names only this program gives
//   (stylzfk.css, the scripts, the look's files) always.
// Anything else is refused before writing, with the path and what to do.
#include <filesystem>
#include <set>
#include <string>

namespace lumadrin {

class BuildRecord;
struct GalleryPlan;

// Throws Failure naming the first file or folder of someone else's that the build of `plan` would write
// over or into. `journal_photos`: the images a killed run of this gallery was making.
void CheckOnlyOurFilesAreReplaced(const GalleryPlan& plan, const BuildRecord& record,
                                  const std::set<std::string>& journal_photos);

// Whether the page at `path` is one this program wrote (a regular file that links our style sheet).
bool IsPageOfOurs(const std::filesystem::path& path);

}  // namespace lumadrin
