// Any text given to the dictionary reader is either read or refused; a dictionary that was
// read writes out and reads back, twice to the same text (each reading reverses the word
// lists), and the block edits accept it.
#include "dictionary/dictionary.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    kestrova::Dictionary dictionary;
    if (!kestrova::readDictionaryText(text, dictionary).ok()) return 0;
    const std::string written = kestrova::dictionaryText(dictionary);
    kestrova::Dictionary again;
    if (!kestrova::readDictionaryText(written, again).ok()) std::abort();
    kestrova::Dictionary twice;
    if (!kestrova::readDictionaryText(kestrova::dictionaryText(again), twice).ok()) std::abort();
    if (kestrova::dictionaryText(twice) != written) std::abort();
    if (!dictionary.empty()) {
        const kestrova::ct& first = dictionary.front();
        kestrova::removeCategoryBlock(text, first.name);
        kestrova::replaceCategoryBlock(text, first.name, first);
        kestrova::appendCategoryBlock(text, first);
    }
    return 0;
}
