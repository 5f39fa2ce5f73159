/*
 * Builds one fixed benchmark task at the editors' limits: named alternatives, criteria cycling
 * through numeric, graphical and verbal types with a value for each alternative, a full comparison
 * matrix with the weights computed from it, and rules of every kind. A seeded generator draws
 * every random value, so the task comes out the same on each run as long as the calls to it keep
 * their order. largestTask runs its steps in a fixed order because each reads what the one before
 * wrote. largestTaskWith cuts that task down to fewer alternatives.
 */
#include "largest_task.h"

#include "dictionary/dictionary.h"
#include "model/base/codepage.h"
#include "model/base/text.h"
#include "model/editing/rule_text.h"
#include "model/evaluation/evaluation.h"
#include "model/evaluation/weights.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <set>
#include <string>

namespace kestrova::bench {

namespace {

constexpr char separator = ','; // of the rules' display lines

// A fixed pseudo-random sequence, so every run measures the same task.
class Sequence {
  public:
    // Returns a value in [0, bound) taken from the upper 31 bits of a 64-bit linear congruential
    // state, so bound must be positive. Each call advances the state, so adding, removing or
    // reordering a call anywhere in the build changes every later value of the task.
    std::uint32_t next(std::uint32_t bound) {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state_ >> 33) % bound;
    }

  private:
    std::uint64_t state_ = 20240601;
};

const std::array<const char*, 5> verbalCategories = {"Степень", "Риск", "Да/Нет", "Частота",
                                                     "Образование"};

std::string numbered(const char* utf8Stem, int number) {
    return cp(utf8Stem) + " " + integerText(number);
}

// Cycles by index: 0 numeric, 1 graphical, 2 verbal, 3 numeric again. addRules calls it with the
// same index, so a rule always sees the type its criterion was built with.
char typeForCriterion(int index) {
    static constexpr std::array<char, 3> types = {typeNumeric, typeGraphical, typeVerbal};
    return types[static_cast<std::size_t>(index % 3)];
}

// A value the criterion can hold: a number inside its range, a position, or a word's weight.
double valueFor(const Task& task, const crit& criterion, char type, Sequence& random) {
    if (type == typeGraphical) return random.next(101);
    // Picks one word of the criterion's category uniformly and returns its weight. The category
    // must be in task.ctList and hold at least one word, since its word count becomes the bound.
    if (type == typeVerbal) {
        const ct* category = findCategory(task, criterion.category);
        const auto words = std::distance(category->words.begin(), category->words.end());
        auto word = category->words.begin();
        std::advance(word, random.next(static_cast<std::uint32_t>(words)));
        return word->weight;
    }
    // Numeric ranges span 10 to 1010 either way round, and 40000 steps of 0.025 cover exactly
    // those 1000. For example, a draw of 400 gives 10 + 10 = 20.
    const double low = std::min(criterion.best, criterion.worst);
    return low + random.next(40001) * 0.025; // ranges are 1000 wide, quarters of a hundredth
}

void addCriteria(Task& task, Sequence& random) {
    // Criteria fill rows 1 through maxCriteria, hence one row more than there are criteria.
    task.criteria.setRowCount(maxCriteria + 1);
    for (int i = 0; i < maxCriteria; ++i) {
        const char type = typeForCriterion(i);
        // emplace_front leaves critList in the reverse order of creation. Criteria are later found
        // by name, so criterionAt does not depend on that order.
        crit& record = task.critList.emplace_front();
        record.name = numbered("Критерий", i + 1);
        if (type == typeNumeric) {
            // Numeric criteria switch direction in groups of three indices: i = 0 is
            // larger-is-better, i = 3 smaller-is-better and i = 6 larger again.
            const bool smallerIsBetter = (i / 3) % 2 == 1;
            record.best = smallerIsBetter ? 10 : 1010;
            record.worst = smallerIsBetter ? 1010 : 10;
        } else if (type == typeVerbal) {
            record.category = cp(verbalCategories[static_cast<std::size_t>(i / 3) % 5]);
        }
        task.criteria.setCell(i + 1, critNameCol, record.name);
        task.criteria.setCell(i + 1, critTypeCol, std::string(1, type));
        // Each value cell is keyed by the alternative's name read from the grid, so the
        // alternatives must already be named when this runs.
        for (int a = 0; a < maxAlternatives; ++a)
            record.alts.push_front(
                {{}, {}, task.alternatives.cell(a, 0), valueFor(task, record, type, random), 0});
    }
}

// The preference of one criterion over another on the 1..9 scale, as the picker writes it.
std::string preferenceText(int over, int under) {
    // Integer division rounds the ratio down and 9 caps it. With over 7 and under 2 the text is
    // "3"; with over 2 and under 7 it is "1/3"; equal values give "1". compareCriteria only passes
    // 1..9, so neither divisor is zero.
    if (over >= under) return integerText(std::min(9, over / under));
    const int inverse = std::min(9, under / over);
    return inverse == 1 ? "1" : "1/" + integerText(inverse);
}

void compareCriteria(Task& task) {
    sizeComparisonMatrix(task.comparisons, task.criteria);
    // Spreads importances over 1..9. For example, i = 1 gives 2 and i = 2 gives 3, so that pair is
    // written "1" both ways, because 3/2 rounds down to 1.
    const auto importance = [](int i) { return 1 + (i * 37) % 9; };
    for (int i = 1; i <= maxCriteria; ++i)
        for (int j = i + 1; j <= maxCriteria; ++j) {
            task.comparisons.setCell(i, j, preferenceText(importance(i), importance(j)));
            task.comparisons.setCell(j, i, preferenceText(importance(j), importance(i)));
        }
    writeWeights(task.criteria, computeWeights(task.comparisons));
}

const crit& criterionAt(const Task& task, int index) {
    return *findCriterion(task, numbered("Критерий", index + 1));
}

// The smallest value the criterion can hold.
double lowestValue(const Task& task, const crit& criterion, char type) {
    if (type == typeNumeric) return std::min(criterion.best, criterion.worst);
    if (type == typeGraphical) return 0;
    // Starts at the largest uint8_t, which is what a category without words would return.
    std::uint8_t lowest = 255;
    for (const W& word : findCategory(task, criterion.category)->words)
        lowest = std::min(lowest, word.weight);
    return lowest;
}

// Rules in turn: simple weighted, simple constraint, production weighted, production constraint.
// Most constraints hold for every value ("Должен быть Не меньше" the lowest value, "Не должен
// быть Меньше" it), so that the report's conclusion has feasible alternatives to name; two
// constraints are real ones that rule out part of them.
void addRules(Task& task, Sequence& random) {
    const std::array<const std::string*, 6> comparisons = {
        &op::greater, &op::less, &op::notGreater, &op::notLess, &op::notEqual, &op::equal};
    for (int j = 0; j < maxRules; ++j) {
        const bool production = j % 4 >= 2;
        const bool constraint = j % 2 == 1;
        // For j = 3 the rule is a production (3 % 4 = 3), a constraint, lenient and positive (3 %
        // 8 < 4), so it reads must-be not-less-than the lowest value. Only constraints with j %
        // 128 == 1 keep a drawn comparison and value.
        const bool lenient = constraint && j % 128 != 1;
        const bool positive = j % 8 < 4;
        Rule& rule = task.ruleList.emplace_front();
        rule.name = numbered("Правило", j + 1);
        const int thenIndex = (j * 7) % maxCriteria;
        const crit& thenCriterion = criterionAt(task, thenIndex);
        rule.criterion = thenCriterion.name;
        rule.requirement = constraint ? (positive ? op::mustBe : op::mustNotBe)
                                      : (positive ? op::desirable : op::undesirable);
        if (lenient) {
            rule.comparison = positive ? op::notLess : op::less;
            rule.value = lowestValue(task, thenCriterion, typeForCriterion(thenIndex));
        } else {
            rule.comparison = *comparisons[static_cast<std::size_t>(j % 6)];
            rule.value = valueFor(task, thenCriterion, typeForCriterion(thenIndex), random);
        }
        if (!constraint) rule.weight = static_cast<std::int32_t>(random.next(101));
        // The if-part has its own index formula and comparison cycle. Its value is drawn after the
        // then-part's value and weight, which fixes the order of the generator's calls.
        if (production) {
            const int ifIndex = (j * 11 + 3) % maxCriteria;
            rule.ifCriterion = criterionAt(task, ifIndex).name;
            rule.ifComparison = *comparisons[static_cast<std::size_t>((j / 6) % 6)];
            rule.ifValue =
                valueFor(task, criterionAt(task, ifIndex), typeForCriterion(ifIndex), random);
        }
        appendRuleRows(task, rule, separator);
    }
}

} // namespace

Task largestTask() {
    Task task;
    task.ctList = builtInDictionary();
    sortDictionary(task.ctList);
    Sequence random;
    // Alternatives use rows from 0 and are named before addCriteria copies their names.
    // compareCriteria needs the filled criteria grid, and addRules needs critList for criterionAt.
    task.alternatives.setRowCount(maxAlternatives);
    for (int a = 0; a < maxAlternatives; ++a)
        task.alternatives.setCell(a, 0, numbered("Альтернатива", a + 1));
    addCriteria(task, random);
    compareCriteria(task);
    addRules(task, random);
    setEvaluationMode(task, EvaluationMode::Both);
    return task;
}

// Shrinks the grid to its first `alternatives` rows. It then removes, from every criterion, the
// value cells whose names are no longer among the kept rows, matching by name.
Task largestTaskWith(int alternatives) {
    Task task = largestTask();
    task.alternatives.setRowCount(alternatives);
    std::set<std::string> kept;
    for (int a = 0; a < alternatives; ++a)
        kept.insert(task.alternatives.cell(a, 0));
    for (crit& c : task.critList)
        c.alts.remove_if([&](const alt& cell) { return !kept.contains(cell.name); });
    return task;
}

} // namespace kestrova::bench
