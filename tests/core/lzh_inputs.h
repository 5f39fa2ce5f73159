#pragma once
// Inputs that drive the LZH coder into its hard cases, shared by the tests of the coder.

#include <cstdio>
#include <string>

namespace kestrova::testing {

// Ascending counters: each new string sorts after all others, so the trees grow into long
// chains and the encoder lifts new nodes to the top.
inline std::string ascendingCounters(std::size_t n) {
    std::string s;
    char buf[16];
    for (int i = 0; s.size() < n; ++i) {
        std::snprintf(buf, sizeof buf, "a%07d", i);
        s += buf;
    }
    return s;
}

} // namespace kestrova::testing
