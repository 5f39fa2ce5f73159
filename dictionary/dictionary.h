#pragma once
// The dictionary of categories in memory and the plain text of its file Lexicon.res: the
// built-in categories, the sorting of every category's words by descending weight, the writer
// and reader of the text, and the three block edits the dictionary editor makes in the file.
// Everything here works on values and texts (Windows-1251); sealing and unsealing the file is
// the caller's.
//
// Text layout: one block per category, its name, then a word and its weight (a decimal integer)
// line by line, then "###---###"; CR LF line ends, none after the last "###---###". An empty
// text is an empty dictionary.

#include "model/base/records.h"
#include "model/base/status.h"

#include <forward_list>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

using Dictionary = std::forward_list<ct>;

// The line that closes every category block.
extern const std::string categoryEnd; // "###---###"

// The five built-in categories, built one by one with every category and word put first, so
// the list starts with "Образование" and every category's words run opposite to the order in
// which they were built. Not yet sorted: sortDictionary puts the words in descending order.
Dictionary builtInDictionary();

// The names of all categories in the order the category lists show them: alphabetical
// (model/collation.h), whatever the order of the dictionary list.
std::vector<std::string> sortedCategoryNames(const Dictionary& dictionary);

// Puts every category's words into descending order of weight by a bubble sort that exchanges
// the contents of neighbours; words of equal weight keep their relative order.
void sortDictionary(Dictionary& dictionary);

// The block of one category, ending with "###---###" and no line end.
std::string categoryBlock(const ct& category);

// The whole file text: the blocks in list order, each category's words in list order.
std::string dictionaryText(const Dictionary& dictionary);

// Reads a file text: every category read is put first in `dictionary`, every word first in its
// category's list, and a weight keeps the low 8 bits of its integer (300 is 44). The words are
// left unsorted. A text that ends inside a block or has a weight line that is not an integer
// gives a failure (kind Layout, naming the line) and leaves `dictionary` untouched.
Status readDictionaryText(std::string_view text, Dictionary& dictionary);

// Block edits of a file text. Blocks are matched by their first line, compared exactly.

// The text without every block named `name`; the text unchanged when there is none. Removing
// the only block gives an empty text.
std::string removeCategoryBlock(std::string_view text, const std::string& name);

// The text with every block named `oldName` replaced in place by the block of `category`, or,
// when there is none, with that block appended.
std::string replaceCategoryBlock(std::string_view text, const std::string& oldName,
                                 const ct& category);

// The text with the block of `category` at its end; the line end that closes the previous
// block comes first unless the text is empty (or already ends with a line end).
std::string appendCategoryBlock(std::string_view text, const ct& category);

} // namespace kestrova
