// The locks of builds on their target folders: one build per target, and none into a folder above or below
// one that another build writes into.
#include "platform/folder_lock.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/test_support.h"

namespace lumadrin {
namespace {

using test::ScratchFolder;
using Where = HeldFolder::Where;

TEST(FolderLockTest, OneHolderAtATimeUntilItLetsGo) {
    ScratchFolder folder;
    {
        auto first = FolderLock::TryLock(folder.path());
        ASSERT_TRUE(first.has_value());
        HeldFolder held;
        EXPECT_FALSE(FolderLock::TryLock(folder.path(), &held).has_value());
        EXPECT_EQ(held.where, Where::Target);
        EXPECT_EQ(held.folder, folder.path());
    }
    EXPECT_TRUE(FolderLock::TryLock(folder.path()).has_value());
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));  // no lock file among the gallery's files
    // Nothing to lock is no reason to refuse: the build itself reports a missing folder.
    EXPECT_TRUE(FolderLock::TryLock(folder / "missing").has_value());
}

// One build holds its lock while another tries (the locks belong to the open folders, so two in one process
// meet as two processes' would). A tree build into G writes G/Rodina too, so a build into a folder above or
// below the held one is refused and told where the other writes; builds into sibling folders run together.
TEST(FolderLockTest, NestedTargetsAreRefusedSiblingsAreNot) {
    namespace fs = std::filesystem;
    ScratchFolder root;
    const fs::path gallery = root / "G";
    const fs::path family = gallery / "Rodina";
    const fs::path children = family / "Deti";
    fs::create_directories(children);
    fs::create_directories(gallery / "Cesty");
    fs::create_directory_symlink(family, root / "odkaz");
    const fs::path real_gallery = fs::canonical(gallery);
    const fs::path real_root = fs::canonical(root.path());

    struct Case {
        fs::path first;   // held
        fs::path second;  // tried
        std::optional<Where> refused;
        fs::path held;  // what the refusal names
    } cases[] = {
        {gallery, gallery, Where::Target, gallery},
        {family, root / "odkaz", Where::Target, root / "odkaz"},  // the same folder by another path
        {gallery, family, Where::Above, real_gallery},
        {gallery, children, Where::Above, real_gallery},
        {gallery, root / "odkaz" / "Deti", Where::Above, real_gallery},
        {root.path(), children, Where::Above, real_root},
        {family, gallery, Where::Below, family},
        {children, gallery, Where::Below, children},
        {children, root.path(), Where::Below, children},
        {family, gallery / "Cesty", std::nullopt, {}},
        {children, gallery / "Cesty", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first.string() + " held, " + c.second.string() + " tried");
        auto first = FolderLock::TryLock(c.first);
        ASSERT_TRUE(first.has_value());
        HeldFolder held;
        auto second = FolderLock::TryLock(c.second, &held);
        EXPECT_EQ(second.has_value(), !c.refused.has_value());
        if (c.refused) {
            EXPECT_EQ(held.where, *c.refused);
            EXPECT_EQ(held.folder, c.held);
        }
        // A refusal takes nothing from the holder and keeps nothing of what it took on the way.
        EXPECT_FALSE(FolderLock::TryLock(c.first).has_value());
        second.reset();
        first.reset();
        EXPECT_TRUE(FolderLock::TryLock(c.second).has_value());
    }
}

}  // namespace
}  // namespace lumadrin
