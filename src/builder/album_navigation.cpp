/*
 * Works out, for each album of a tree, its cover and photo count, and the links its pages show.
 * SummaryOf needs the summaries of the album's children to exist already: it adds their counts,
 * and borrows a child's cover when the album has no photos of its own. NavigationOf then reads
 * those summaries to build links up to the top and down to each child, with folder steps counted
 * from the album itself.
 */
#include "builder/album_navigation.h"

#include <algorithm>

#include "builder/album_tree.h"
#include "platform/ascii.h"

namespace lumadrin {
namespace {

// The folders of `path` below the album at `from` (an album above it, or itself).
std::vector<std::string> FoldersBelow(const std::string& from, const std::string& path) {
    std::vector<std::string> folders;
    // The album's own path and the slash after it are skipped. For "a/b/c" below "a", rest is
    // "b/c", which gives {"b", "c"}. The min keeps substr in range.
    std::string rest = from.empty() ? path : path.substr(std::min(path.size(), from.size() + 1));
    for (std::size_t start = 0; start < rest.size();) {
        const std::size_t end = std::min(rest.find('/', start), rest.size());
        folders.push_back(rest.substr(start, end - start));
        start = end + 1;
    }
    return folders;
}

}  // namespace

std::size_t AlbumDepth(const std::string& path) {
    return path.empty() ? 0 : static_cast<std::size_t>(std::count(path.begin(), path.end(), '/')) + 1;
}

AlbumSummary SummaryOf(const AlbumTree& tree, std::size_t i, const std::vector<GalleryPhotoOfAlbum>& photos,
                       const std::vector<AlbumSummary>& summaries) {
    const Album& album = tree.albums[i];
    AlbumSummary summary{kNoAlbum, {}, 0, photos.size()};
    // below adds the children's totals to the album's own photos, so it counts the whole subtree.
    for (std::size_t child : album.children) summary.below += summaries[child].below;
    if (!photos.empty()) {
        const GalleryPhotoOfAlbum* cover = &photos.front();
        for (const GalleryPhotoOfAlbum& photo : photos)
            if (!album.cover.empty() && EqualIgnoringAsciiCase(*photo.name, album.cover)) cover = &photo;
        summary.cover_album = i;
        summary.cover_name = *cover->derived_name;
        summary.cover_2x_side = cover->thumbnail_2x_side;
        summary.cover_large = cover->large;
        summary.cover_large_2x = cover->large_2x;
        return summary;
    }
    // An album without photos takes the cover of its first child that has one, which may lie
    // several levels further down.
    for (std::size_t child : album.children) {
        if (summaries[child].cover_album == kNoAlbum) continue;
        summary.cover_album = summaries[child].cover_album;
        summary.cover_name = summaries[child].cover_name;
        summary.cover_2x_side = summaries[child].cover_2x_side;
        summary.cover_large = summaries[child].cover_large;
        summary.cover_large_2x = summaries[child].cover_large_2x;
        break;
    }
    return summary;
}

AlbumNavigation NavigationOf(const AlbumTree& tree, std::size_t i,
                             const std::vector<AlbumSummary>& summaries) {
    const Album& album = tree.albums[i];
    AlbumNavigation navigation;
    navigation.title = album.title;
    const std::size_t depth = AlbumDepth(album.path);
    for (std::size_t above = album.parent; above != kNoAlbum; above = tree.albums[above].parent) {
        AlbumLink link;
        link.title = tree.albums[above].title;
        // For album "a/b/c", the link to "a/b" gets up 1 and the link to the top (depth 0) gets up
        // 3.
        link.up = static_cast<int>(depth - AlbumDepth(tree.albums[above].path));
        // The walk goes upward, so inserting at the front leaves the top first in the path.
        navigation.path.insert(navigation.path.begin(), std::move(link));
    }
    for (std::size_t child : album.children) {
        const AlbumSummary& summary = summaries[child];
        AlbumLink link;
        link.title = tree.albums[child].title;
        link.down = FoldersBelow(album.path, tree.albums[child].path);
        link.photos = summary.below;
        if (summary.cover_album != kNoAlbum) {
            // The cover's folders are counted from this album, so they still reach the cover when
            // it lies below the child.
            link.cover_down = FoldersBelow(album.path, tree.albums[summary.cover_album].path);
            link.cover_name = summary.cover_name;
            link.cover_2x_side = summary.cover_2x_side;
            link.cover_large = summary.cover_large;
            link.cover_large_2x = summary.cover_large_2x;
        }
        navigation.albums.push_back(std::move(link));
    }
    return navigation;
}

}  // namespace lumadrin
