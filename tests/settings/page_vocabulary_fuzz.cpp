// libFuzzer target: the page vocabulary (jazyk.ini) over untrusted bytes, every word looked up.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "settings/page_vocabulary.h"
#include "support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumadrin;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The fuzz bytes become a file with the vocabulary's name, so LookupPageWord reads them from
    // disk for each key.
    const std::filesystem::path path = fuzz::InputFile(kPageVocabularyFileName, bytes);
    // The volatile sum keeps the lookups from being optimised away, and "x" probes a key outside
    // the seven words.
    volatile std::size_t sink = 0;
    for (std::string_view key :
         {"stranka", "dalsi", "predchozi", "zpet", "hodnoceni", "zobrazeno", "odeslat", "x"})
        sink = sink + LookupPageWord(key, path).size();
    return 0;
}
