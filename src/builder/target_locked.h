#pragma once
// Why a build may not write into its target now: another build holds the target, a folder above it or one
// below it (see FolderLock).
#include <filesystem>
#include <string>

#include "platform/folder_lock.h"

namespace lumadrin {

// The message of a build refused because another build writes where `held` says (Windows-1250).
std::string TargetLockedMessage(const std::filesystem::path& target, const HeldFolder& held);

}  // namespace lumadrin
