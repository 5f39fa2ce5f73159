#pragma once
// Fields shared by the commands that analyse other weights (sensitivity, robustness).

#include "model/evaluation/weight_model.h"

#include <string>
#include <vector>

namespace kestrova::cli {

// The participants' alternatives-table numbers joined by ",", or "-" for none.
inline std::string participantNumbers(const std::vector<WeightParticipant>& all,
                                      const std::vector<int>& participants) {
    if (participants.empty()) return "-";
    std::string text;
    for (int i : participants) {
        if (!text.empty()) text += ',';
        text += std::to_string(all[static_cast<std::size_t>(i)].number);
    }
    return text;
}

// "K<k>" or "R<p>" (Latin letters).
inline std::string cliLabel(const WeightParameter& parameter) {
    return (parameter.kind == WeightParameter::Kind::Criterion ? "K" : "R") +
           std::to_string(parameter.number);
}

} // namespace kestrova::cli
