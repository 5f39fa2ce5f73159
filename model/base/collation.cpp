#include "model/base/collation.h"

#include "model/base/codepage.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace kestrova {

namespace {

constexpr std::uint16_t latinBase = 0x100;
constexpr std::uint16_t cyrillicBase = 0x200;

// The Cyrillic letters of Windows-1251 in alphabetical order, each as its capital and small
// letter: the Russian alphabet with the Ukrainian, Belarusian, Serbian and Macedonian letters
// beside the Russian letters they follow.
constexpr std::string_view cyrillicAlphabet =
    "АаБбВвГгҐґДдЂђЃѓЕеЁёЄєЖжЗзЅѕИиІіЇїЙйЈјКкЛлЉљМмНнЊњОоПпРрСсТтЋћЌќУуЎўФфХхЦцЧчЏџШшЩщЪъЫыЬь"
    "ЭэЮюЯя";

// The primary weight of every byte: non-letters keep their byte value, so they come first;
// a letter's capital and small forms share one weight.
std::array<std::uint16_t, 256> primaryWeights() {
    std::array<std::uint16_t, 256> weights{};
    for (int b = 0; b < 256; ++b)
        weights[static_cast<std::size_t>(b)] = static_cast<std::uint16_t>(b);
    for (int i = 0; i < 26; ++i) {
        const auto weight = static_cast<std::uint16_t>(latinBase + i);
        weights[static_cast<std::size_t>('A' + i)] = weight;
        weights[static_cast<std::size_t>('a' + i)] = weight;
    }
    const std::string letters = cp(cyrillicAlphabet);
    for (std::size_t i = 0; i < letters.size(); ++i)
        weights[static_cast<unsigned char>(letters[i])] =
            static_cast<std::uint16_t>(cyrillicBase + i / 2);
    return weights;
}

int compareBytes(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

bool collatesBefore(std::string_view a, std::string_view b) {
    static const std::array<std::uint16_t, 256> weights = primaryWeights();
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint16_t x = weights[static_cast<unsigned char>(a[i])];
        const std::uint16_t y = weights[static_cast<unsigned char>(b[i])];
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return compareBytes(a, b) < 0;
}

void sortNames(std::vector<std::string>& names) {
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return collatesBefore(a, b); });
}

} // namespace kestrova
