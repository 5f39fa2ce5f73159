#pragma once
// The order in which sorted lists show names (the Pareto set, the categories of the dictionary
// editor and of the picker): alphabetical as a Russian reader expects, on Windows-1251 bytes.
// Letters are compared without regard to case; Ё stands beside Е (after Е, before Ж); Latin
// letters come before Cyrillic ones and every other character before the letters, by its
// byte. Names equal but for letter case are ordered by their exact bytes, so the order never
// depends on the order the names came in.

#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// Whether `a` comes before `b` in that order.
bool collatesBefore(std::string_view a, std::string_view b);

// Sorts names into that order.
void sortNames(std::vector<std::string>& names);

} // namespace kestrova
