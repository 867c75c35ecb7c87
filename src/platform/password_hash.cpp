/*
 * Makes and checks bcrypt hashes for the gallery's moderation password. HashAdminPassword asks the
 * crypt library for a "$2y$" setting at cost 10, with a salt from the library's own random source,
 * then hashes the password with the reentrant crypt_rn into a zeroed work area.
 * IsAdminPasswordHash checks only the shape of a stored string and never a password.
 */
#include "platform/password_hash.h"

#include <crypt.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/cp1250.h"
#include "platform/error.h"

namespace lumadrin {

std::string HashAdminPassword(const std::string& password) {
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    if (crypt_gensalt_rn("$2y$", 10, nullptr, 0, setting, sizeof setting) == nullptr)
        throw Failure(Cz("Heslo správy galerie nelze zašifrovat: systém neumí bcrypt."));
    crypt_data data;
    std::memset(&data, 0, sizeof data);
    const char* hash = crypt_rn(password.c_str(), setting, &data, sizeof data);
    // crypt_rn can report failure with a string starting with '*' instead of null, so both count
    // as failure.
    if (hash == nullptr || hash[0] == '*')
        throw Failure(Cz("Heslo správy galerie nelze zašifrovat: systém neumí bcrypt."));
    std::string result = hash;
    std::memset(&data, 0, sizeof data);  // the password passed through it
    return result;
}

bool IsAdminPasswordHash(const std::string& hash) {
    // "$2y$10$" and 53 characters of bcrypt's base-64 alphabet.
    return hash.size() == 60 && hash.starts_with("$2y$") &&
           std::all_of(hash.begin() + 7, hash.end(),
                       [](char c) {
                           // The check covers bytes 7 to 59. Index 6 must be '$' and indices 4 and
                           // 5 any two digits, so "$2y$12$" followed by 53 such characters passes
                           // as well.
                           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                  (c >= '0' && c <= '9') || c == '.' || c == '/';
                       }) &&
           hash[6] == '$' && std::isdigit(static_cast<unsigned char>(hash[4])) &&
           std::isdigit(static_cast<unsigned char>(hash[5]));
}

}  // namespace lumadrin
