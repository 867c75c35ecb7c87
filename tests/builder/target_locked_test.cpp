// The message of a build refused because another build writes into its target, above it or below it.
#include "builder/target_locked.h"

#include <gtest/gtest.h>

#include "platform/cp1250.h"

namespace lumadrin {
namespace {

TEST(TargetLockedMessageTest, NamesTheFolderTheOtherBuildWritesInto) {
    using Where = HeldFolder::Where;
    const std::filesystem::path target = "/web/galerie/Rodina";
    const struct {
        HeldFolder held;
        const char* message;
    } cases[] = {
        {{Where::Target, target},
         "Do cílové složky /web/galerie/Rodina právě zapisuje jiné vytváření galerie. Zkuste to znovu, až "
         "skončí."},
        {{Where::Above, "/web/galerie"},
         "Do složky /web/galerie, v níž leží cílová složka /web/galerie/Rodina, právě zapisuje jiné "
         "vytváření "
         "galerie. Zkuste to znovu, až skončí."},
        {{Where::Below, "/web/galerie/Rodina/Děti"},
         "Do složky /web/galerie/Rodina/Děti uvnitř cílové složky /web/galerie/Rodina právě zapisuje jiné "
         "vytváření galerie. Zkuste to znovu, až skončí."},
        // The folders between could not be read: which one it is stays untold.
        {{Where::Below, {}},
         "Do jedné ze složek uvnitř cílové složky /web/galerie/Rodina právě zapisuje jiné vytváření galerie. "
         "Zkuste to znovu, až skončí."},
    };
    for (const auto& c : cases) EXPECT_EQ(TargetLockedMessage(target, c.held), Cz(c.message));
}

}  // namespace
}  // namespace lumadrin
