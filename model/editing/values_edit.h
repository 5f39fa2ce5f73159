#pragma once
// The task side of the value windows: the cells a criterion needs before its values are shown,
// the value range of a numeric criterion, the word shown for a verbal value, and the choice of
// a verbal criterion's category.

#include "model/base/task.h"

#include <string>

namespace kestrova {

// Makes sure `criterion` has a cell for every row of the alternatives table (an empty row
// included), walking from row 0: a missing cell is put at the front of its cells with the value
// `worst` for a numeric criterion and -1 (no value) for a graphical or verbal one.
void ensureCells(const Task& task, crit& criterion, char typeLetter);

// The position a track bar shows for a graphical value: rounded and held within 0..100.
int barPosition(double value);

// Whether v lies between the two bounds, bounds included, whichever is larger.
bool inRange(double value, double best, double worst);

// Whether some cell of the criterion lies outside the range best..worst.
bool anyCellOutside(const crit& criterion, double best, double worst);

// Sets the range; every cell outside it takes the least desirable value `worst`, from whichever
// side it falls out.
void setRange(crit& criterion, double best, double worst);

// The word shown for a verbal value: the first word of the criterion's category with that
// weight; empty for -1, an unknown category or no such word.
std::string verbalWord(const Task& task, const crit& criterion, double value);

// The position of the marked word of a category (the one with the highest weight): the first
// word, replaced by each later word weighing more than the first. 0 for a category without words.
int markedWordIndex(const ct& category);

// The weight of the word `word` of the category, or -1 when the category has no such word.
double wordWeight(const ct& category, const std::string& word);

// Whether choosing `category` for the criterion needs the user's consent: it has another one.
bool categoryChangeAsks(const crit& criterion, const std::string& category);

// Gives the criterion `category`. When it had another one, every value goes back to -1 and the
// rules that use the criterion are deleted; returns how many rules went.
int chooseCategory(Task& task, crit& criterion, const std::string& category);

} // namespace kestrova
