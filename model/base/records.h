#pragma once
// The records of a decision task. Every list is a singly linked list owned by its holder; new
// records always go to the front (`push_front`), and lookups walk from the front and take the
// first exact match, so list order is behaviour: it decides ties in the ranking, the order of
// a cell's rule marks and the order in which a saved task reads back.

#include <cstdint>
#include <forward_list>
#include <string>

namespace kestrova {

// A cell of a rule-mark list: the name of a rule that was met or broken on a cell.
struct RCheck {
    std::string rule;
};

// The cell of one alternative under one criterion.
struct alt {
    std::forward_list<RCheck> violated; // constraint rules this alternative breaks
    std::forward_list<RCheck> gained;   // weighted rules whose weight was credited here
    std::string name;                   // the alternative's name
    double value = -1;                  // raw value; -1 means "no value entered yet"
    double score = 0;                   // partial score, rewritten by every evaluation
};

// One criterion; its type letter and weight live in the criteria table, joined by name.
struct crit {
    std::string category; // dictionary category of a verbal criterion, or empty
    std::string name;
    double best = 100; // most desirable value of a numeric criterion
    double worst = 0;  // least desirable value of a numeric criterion
    std::forward_list<alt> alts;
};

// One rule, simple (empty ifCriterion) or production (non-empty ifCriterion).
struct Rule {
    static constexpr std::size_t comparisonLimit = 10;
    static constexpr std::size_t requirementLimit = 15;

    std::string name;
    std::string criterion;    // simple rule: its criterion; production rule: the "То" criterion
    std::string ifCriterion;  // production rule: the "Если" criterion
    std::string comparison;   // at most 10 characters
    std::string ifComparison; // at most 10 characters
    std::string requirement;  // at most 15 characters
    std::int32_t weight = 0;
    double value = 0;
    double ifValue = 0;

    bool isProduction() const { return !ifCriterion.empty(); }
};

// One word of a dictionary category with its weight.
struct W {
    std::string word;
    std::uint8_t weight = 0;
};

// One dictionary category: a named list of words in descending order of weight.
struct ct {
    std::string name;
    std::forward_list<W> words;
};

// One alternative's membership in the Pareto-optimal set.
struct par {
    std::string name;
    bool optimal = true;
};

// One alternative's result of an evaluation.
struct res {
    bool feasible = true;
    std::string name;
    double total = 0;
};

// Cuts an operator text to the length its rule field holds.
inline std::string boundedText(const std::string& text, std::size_t limit) {
    return text.size() > limit ? text.substr(0, limit) : text;
}

// Rule operator texts (Windows-1251).
namespace op {
extern const std::string equal;       // "Равен"
extern const std::string notEqual;    // "Не равен"
extern const std::string greater;     // "Больше"
extern const std::string notLess;     // "Не меньше"
extern const std::string less;        // "Меньше"
extern const std::string notGreater;  // "Не больше"
extern const std::string mustBe;      // "Должен быть"
extern const std::string mustNotBe;   // "Не должен быть"
extern const std::string desirable;   // "Желательно"
extern const std::string undesirable; // "Нежелательно"
} // namespace op

inline bool isConstraintRequirement(const std::string& requirement) {
    return requirement == op::mustBe || requirement == op::mustNotBe;
}
inline bool isWeightedRequirement(const std::string& requirement) {
    return requirement == op::desirable || requirement == op::undesirable;
}

} // namespace kestrova
