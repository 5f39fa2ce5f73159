# One INTERFACE target carries the language standard, the warnings and Qt's strictness
# macros; every target of the project links it.
add_library(kestrova_options INTERFACE)
target_compile_features(kestrova_options INTERFACE cxx_std_20)
target_compile_options(kestrova_options INTERFACE -Wall -Wextra -Wpedantic
    # C++ hygiene: named casts only, polymorphic bases destroy their derived objects, an
    # override never hides its overloads, const is never cast away, no name hides another.
    -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-qual -Wshadow
    # GCC 12 reports string concatenations inlined at -O3 as overlapping copies (a known
    # false positive of its -Wrestrict).
    $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
target_compile_definitions(kestrova_options INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_STRICT_ITERATORS
    # Nothing Qt deprecated up to 6.5 is used; such a use does not compile.
    QT_DISABLE_DEPRECATED_UP_TO=0x060500)

option(KESTROVA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(KESTROVA_SANITIZE)
    target_compile_options(kestrova_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(kestrova_options INTERFACE -fsanitize=address,undefined)
endif()
