#pragma once
// The words of the generated pages that users may reword: jazyk.ini, section "jazyk".
// Glossary: jazyk language; the keys: stranka page, dalsi next, predchozi previous, zpet back (to the
// overview), hodnoceni (your) rating, zobrazeno viewed, odeslat send.
#include <filesystem>
#include <string>
#include <string_view>

namespace lumadrin {

inline constexpr const char* kPageVocabularyFileName = "jazyk.ini";

// Writes the seven words with their Czech defaults, in order, into `file` (created when missing).
// Throws Failure "Unable to write to <path>".
void WritePageWordDefaults(const std::filesystem::path& file);

// The word of `key` from `vocabulary_path`, read anew at every call; missing file, section or key give "".
std::string LookupPageWord(std::string_view key, const std::filesystem::path& vocabulary_path);

// Start-up: creates `folder`/jazyk.ini with the defaults only when it does not exist (an existing file is
// never touched) and returns its path, the vocabulary path the writers read. A failed write throws, after
// which the path is still valid.
std::filesystem::path EnsurePageVocabulary(const std::filesystem::path& folder);

}  // namespace lumadrin
