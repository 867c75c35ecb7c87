#pragma once
// What the pages of an album of a tree show besides its photos: the way back to the top and the albums below
// it, each with its cover and the number of photos in it and below it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "builder/page_writer.h"

namespace lumadrin {

struct AlbumTree;

// What the album pages need of an album once its photos are made: its cover (the photo its caption file
// names, else its first photo, else the cover of its first album) and the photos in it and below it.
struct AlbumSummary {
    std::size_t cover_album;
    std::string cover_name;  // derived
    std::int32_t cover_2x_side = 0;
    std::size_t below = 0;
    FittedSize cover_large{};  // the sizes of the cover's large images ({0, 0}: none)
    FittedSize cover_large_2x{};
};

// The summary of album `i` from its photos in the gallery (derived names and high-density thumbnail sides,
// in gallery order, with their names as listed) and the summaries of its albums, made before it.
struct GalleryPhotoOfAlbum {
    const std::string* name;          // as listed
    const std::string* derived_name;  // in original/ and nahled/
    std::int32_t thumbnail_2x_side;
    FittedSize large{};
    FittedSize large_2x{};
};
AlbumSummary SummaryOf(const AlbumTree& tree, std::size_t i, const std::vector<GalleryPhotoOfAlbum>& photos,
                       const std::vector<AlbumSummary>& summaries);

// The album pages' part of album i: the way back to the top, and its albums with their covers and counts.
AlbumNavigation NavigationOf(const AlbumTree& tree, std::size_t i,
                             const std::vector<AlbumSummary>& summaries);

// The number of folders in an album path ("" is 0).
std::size_t AlbumDepth(const std::string& path);

}  // namespace lumadrin
