/*
 * Builds the Windows-1250 message for a build that was refused because another gallery build is
 * writing into the target folder, a folder above it, or one inside it. The position in held.where
 * picks the opening phrase, and every case ends with the same closing sentence. Czech phrases go
 * through Cz and paths through PathForMessage.
 */
#include "builder/target_locked.h"

#include "platform/cp1250.h"
#include "platform/error.h"

namespace lumadrin {

std::string TargetLockedMessage(const std::filesystem::path& target, const HeldFolder& held) {
    std::string where;
    switch (held.where) {
        case HeldFolder::Where::Target:
            where = Cz("Do cílové složky ") + PathForMessage(target);
            break;
        case HeldFolder::Where::Above:
            where = Cz("Do složky ") + PathForMessage(held.folder) + Cz(", v níž leží cílová složka ") +
                    PathForMessage(target) + ",";
            break;
        case HeldFolder::Where::Below:
            where = held.folder.empty()
                        ? Cz("Do jedné ze složek uvnitř cílové složky ") + PathForMessage(target)
                        : Cz("Do složky ") + PathForMessage(held.folder) + Cz(" uvnitř cílové složky ") +
                              PathForMessage(target);
            break;
    }
    return where + Cz(" právě zapisuje jiné vytváření galerie. Zkuste to znovu, až skončí.");
}

}  // namespace lumadrin
