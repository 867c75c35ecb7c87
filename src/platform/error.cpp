#include "platform/error.h"

#include "platform/cp1250.h"

namespace lumadrin {

std::string PathForMessage(const std::filesystem::path& path) {
    return Utf8ToCp1250Lossy(path.string());
}

void ThrowUnableToWrite(const std::filesystem::path& path) {
    throw Failure("Unable to write to " + PathForMessage(path));
}

}  // namespace lumadrin
