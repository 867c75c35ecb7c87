#pragma once
// The moderation password of a PHP gallery, kept only as a hash that PHP's password_verify() checks: bcrypt
// ("$2y$", cost 10) from the system's crypt library, with a salt from its random source.
#include <string>

namespace lumadrin {

// The hash of `password`; throws Failure when the system cannot make one.
std::string HashAdminPassword(const std::string& password);

// Whether `hash` has the form HashAdminPassword gives (a settings file may hold anything).
bool IsAdminPasswordHash(const std::string& hash);

}  // namespace lumadrin
