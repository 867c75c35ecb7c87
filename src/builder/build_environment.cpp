#include "builder/build_run.h"
#include "exif/exif_summary.h"
#include "php/php_scripts.h"
#include "platform/regional.h"

namespace lumadrin {

BuildEnvironment StandardBuildEnvironment(const std::filesystem::path& jazykcesta,
                                          const RegionalSettings& regional) {
    BuildEnvironment environment;
    environment.jazykcesta = jazykcesta;
    environment.date = TodayShortDate(regional);
    environment.exif_line = [regional](const TGallerySettings& settings, const std::filesystem::path& photo) {
        return GalleryExifText(settings, photo, false, regional);
    };
    environment.write_php_scripts = [jazykcesta](const std::filesystem::path& target,
                                                 const TGallerySettings& settings) {
        WritePhpScripts(target, settings, jazykcesta);
    };
    return environment;
}

}  // namespace lumadrin
