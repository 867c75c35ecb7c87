/*
 * Assembles the BuildEnvironment a real build uses: the vocabulary path, today's short date, and
 * callbacks for the EXIF line, photo orientation, the PHP scripts and the tree admin script. A
 * non-empty LUMADRIN_SETTLE_MS replaces the settle time, read in milliseconds and stored in
 * nanoseconds: "250" gives 250 000 000.
 */
#include "builder/build_run.h"

#include <cstdlib>

#include "exif/exif_summary.h"
#include "exif/photo_orientation.h"
#include "php/php_scripts.h"
#include "platform/regional.h"

namespace lumadrin {

BuildEnvironment StandardBuildEnvironment(const std::filesystem::path& vocabulary_path,
                                          const RegionalSettings& regional) {
    BuildEnvironment environment;
    environment.vocabulary_path = vocabulary_path;
    environment.date = TodayShortDate(regional);
    // The regional settings are copied into the closure, so the callback keeps its own copy after
    // this function returns.
    environment.exif_line = [regional](const GallerySettings& settings, const std::filesystem::path& photo) {
        return GalleryExifText(settings, photo, false, regional);
    };
    environment.orientation = PhotoOrientation;
    // Tests shorten the time a source must have been still before its images are recorded, instead of
    // waiting.
    if (const char* settle = std::getenv("LUMADRIN_SETTLE_MS"); settle != nullptr && *settle != '\0')
        environment.source_settle_ns = std::int64_t{std::atoi(settle)} * 1'000'000;
    // The vocabulary path is captured by value for the same reason: the callback must not refer to
    // the caller's argument.
    environment.write_php_scripts = [vocabulary_path](const std::filesystem::path& target,
                                                      const GallerySettings& settings) {
        WritePhpScripts(target, settings, vocabulary_path);
    };
    environment.write_tree_admin_script = WriteTreeAdminScript;
    return environment;
}

}  // namespace lumadrin
