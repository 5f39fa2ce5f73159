/*
 * Measures how far the weights of the task's parameters can move before the evaluation's
 * conclusion, the participants with the highest total, changes, and samples random weights to
 * estimate how often each alternative ranks first, second or third. analyse builds the WeightModel
 * and stores the conclusion, the tie tolerance and the number of alternatives that every other
 * method reads, so it must run first. radius and reach search the distance d with leastWhere, and
 * B(d) is the box of whole weights within d of the current ones, clipped to each parameter's low
 * and high. sample splits the trials over threads, counts places per trial and turns the summed
 * counts into shares.
 */
#include "model/evaluation/robustness.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>

namespace kestrova {

namespace {

bool contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The least d in [lo, hi] where `holds` (assumed to hold from some d on), or hi + 1 if none.
template <typename Predicate> long long leastWhere(long long lo, long long hi, Predicate holds) {
    // A binary search, so `holds` must stay true once it turns true. Example: lo 1, hi 8, holds
    // from 5: middle 4 fails so lo is 5; middle 6 holds so hi is 6; middle 5 holds so hi is 5; the
    // result is 5.
    if (!holds(hi)) return hi + 1;
    while (lo < hi) {
        const long long middle = lo + (hi - lo) / 2;
        if (holds(middle))
            hi = middle;
        else
            lo = middle + 1;
    }
    return lo;
}

// The most rounds of coordinate ascent in climb; a round that does not raise the margin ends it
// sooner.
constexpr int climbRounds = 12;

// Each trial makes its own generator from the seed and the trial number, so its weights are the
// same whichever thread runs it.
class SplitMix64 {
  public:
    explicit SplitMix64(std::uint64_t state) : state_(state) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // A whole number of 0..n-1, every one equally likely.
    std::uint64_t below(std::uint64_t n) {
        // Rejects the top values that would make some remainders more frequent, so n must be at
        // least 1. Example: for n of 4 the limit is the maximum and nothing is rejected; for n of
        // 3 only the maximum is rejected.
        const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() -
                                    (std::numeric_limits<std::uint64_t>::max() % n + 1) % n;
        std::uint64_t z = next();
        while (z > limit)
            z = next();
        return z % n;
    }

  private:
    std::uint64_t state_;
};

} // namespace

Status RobustnessAnalysis::analyse(const Task& task, bool paretoOn, RobustnessAnalysis& out) {
    // Reset first, so a failed build leaves a default analysis.
    out = RobustnessAnalysis();
    if (Status status = WeightModel::build(task, paretoOn, out.model_); !status.ok()) return status;
    // The conclusion at the current weights is the baseline that every change is measured against;
    // tolerance reads model_, so it must come after the build.
    out.conclusion_ = out.model_.conclusionAt(out.model_.currentWeights());
    out.tolerance_ = out.tolerance();
    out.alternatives_ = task.alternatives.rowCount();
    return Status::success();
}

// The tie rule's tolerance for a joint move: the largest one-weight tolerance plus what every
// parameter can add over its whole reach.
double RobustnessAnalysis::tolerance() const {
    long double widest = 0;
    long double joint = 0;
    for (int q = 0; q < model_.parameterCount(); ++q) {
        const WeightParameter& p = model_.parameters()[q];
        widest = std::max<long double>(widest, model_.axis(q).tolerance);
        long double steepest = 0;
        for (int i = 0; i < model_.participantCount(); ++i)
            steepest = std::max(steepest, std::fabs(model_.coefficient(i, q)));
        // The parameter's steepest coefficient times its largest one-sided reach plus 1. Example:
        // weight 5, low 0, high 20 gives a reach of 15, and a steepest coefficient of 0.5 adds 8.
        joint += steepest * (std::max(p.weight - p.low, p.high - p.weight) + 1);
    }
    return static_cast<double>(widest + WeightModel::nearTie * joint);
}

// Beyond this distance B(d) stops growing, so it bounds every search over d.
long long RobustnessAnalysis::widest() const {
    long long reach = 0;
    for (const WeightParameter& p : model_.parameters())
        reach = std::max({reach, p.weight - p.low, p.high - p.weight});
    return reach;
}

long long RobustnessAnalysis::lowAt(int parameter, long long d) const {
    const WeightParameter& p = model_.parameters()[parameter];
    // Example: weight 5, low 0, d 7 gives 0; highAt with high 20 gives 12.
    return std::max(p.low, p.weight - d);
}

long long RobustnessAnalysis::highAt(int parameter, long long d) const {
    const WeightParameter& p = model_.parameters()[parameter];
    return std::min(p.high, p.weight + d);
}

// Because estimate is linear, the corner of B(d) where a's lead over b is smallest puts each
// parameter that favours a at its low and each that favours b at its high; an equal slope keeps
// the current weight.
WeightVector RobustnessAnalysis::worstCorner(int a, int b, long long d) const {
    WeightVector weights = model_.currentWeights();
    for (int q = 0; q < model_.parameterCount(); ++q) {
        const long double slope = model_.coefficient(a, q) - model_.coefficient(b, q);
        if (slope > 0) weights[q] = lowAt(q, d);
        if (slope < 0) weights[q] = highAt(q, d);
    }
    return weights;
}

// A first-order estimate: the current total plus each coefficient times the weight's move.
long double RobustnessAnalysis::estimate(int participant, const WeightVector& weights) const {
    long double total = model_.participants()[participant].total;
    for (int q = 0; q < model_.parameterCount(); ++q)
        total += model_.coefficient(participant, q) * (weights[q] - model_.currentWeights()[q]);
    return total;
}

// Whether some vector of B(d) gives another conclusion; `witness` is then one. A leader that
// falls below a rival, or a rival that comes level, changes it; so does a tie among leaders
// that breaks.
bool RobustnessAnalysis::changesAt(long long d, WeightVector& witness) const {
    for (int a : conclusion_) {
        for (int b : model_.feasibleParticipants()) {
            // Participants of one twin class are never compared with each other.
            if (model_.twinClass(a) == model_.twinClass(b)) continue;
            WeightVector corner = worstCorner(a, b, d);
            const long double gap = estimate(a, corner) - estimate(b, corner);
            // A clear overtaking settles it; inside the tolerance the estimate cannot decide, so
            // the exact conclusion at the corner is checked.
            const bool changed = gap < -tolerance_ ||
                                 (gap <= tolerance_ && model_.conclusionAt(corner) != conclusion_);
            if (changed) {
                witness = std::move(corner);
                return true;
            }
        }
    }
    return false;
}

RobustnessRadius RobustnessAnalysis::radius() const {
    RobustnessRadius result;
    const long long all = widest();
    WeightVector witness;
    // The search's witness may come from a larger d than the answer, so it is found again at
    // `first`; if nothing changes within the widest reach, the result stays default.
    const long long first = leastWhere(1, std::max<long long>(all, 1),
                                       [&](long long d) { return changesAt(d, witness); });
    if (first > all) return result;
    changesAt(first, result.witness);
    result.radius = first - 1;
    result.witnessConclusion = model_.conclusionAt(result.witness);
    return result;
}

// Whether the participant can beat (or tie) every rival one at a time somewhere in B(d): a
// necessary condition of entering the conclusion there.
bool RobustnessAnalysis::pairwiseBeatable(int participant, long long d) const {
    for (int rival : model_.feasibleParticipants()) {
        // This corner is where the participant's lead over the rival is largest; trailing by more
        // than the tolerance even there rules out entering at d.
        const WeightVector corner = worstCorner(rival, participant, d);
        if (estimate(participant, corner) - estimate(rival, corner) < -tolerance_) return false;
    }
    return true;
}

// The participant's estimated lead over its strongest feasible rival at `weights`.
long double RobustnessAnalysis::worstMargin(int participant, const WeightVector& weights) const {
    const long double own = estimate(participant, weights);
    // With no rival outside its twin class, the margin stays infinite.
    long double margin = std::numeric_limits<long double>::infinity();
    for (int rival : model_.feasibleParticipants())
        if (model_.twinClass(rival) != model_.twinClass(participant))
            margin = std::min(margin, own - estimate(rival, weights));
    return margin;
}

// Coordinate ascent on the participant's worst margin within B(d): the margin is concave in each
// weight, so each step finds its best whole weight by a ternary search.
void RobustnessAnalysis::climb(int participant, long long d, WeightVector& weights) const {
    long double best = worstMargin(participant, weights);
    for (int round = 0; round < climbRounds; ++round) {
        const long double before = best;
        for (int q = 0; q < model_.parameterCount(); ++q) {
            const auto at = [&](long long x) {
                weights[q] = x;
                return worstMargin(participant, weights);
            };
            long long lo = lowAt(q, d);
            long long hi = highAt(q, d);
            // Narrows to at most three candidates; the scan below also weighs the current weight,
            // so a step never lowers the margin. `at` writes weights[q], which is why the chosen
            // value is put back last.
            while (hi - lo > 2) {
                const long long m1 = lo + (hi - lo) / 3;
                const long long m2 = hi - (hi - lo) / 3;
                if (at(m1) < at(m2))
                    lo = m1 + 1;
                else
                    hi = m2;
            }
            long long chosen = weights[q];
            const long double kept = at(chosen);
            best = kept;
            for (long long x = lo; x <= hi; ++x)
                if (const long double margin = at(x); margin > best) {
                    best = margin;
                    chosen = x;
                }
            weights[q] = chosen;
        }
        if (best <= before) break;
    }
}

bool RobustnessAnalysis::entersAt(int participant, long long d, WeightVector& found) const {
    // Two starts: the current weights and the corner most favourable to the participant against
    // the first leader.
    std::vector<WeightVector> starts = {model_.currentWeights()};
    if (!conclusion_.empty()) starts.push_back(worstCorner(conclusion_.front(), participant, d));
    for (WeightVector& weights : starts) {
        climb(participant, d, weights);
        // The climb may still leave it clearly behind; otherwise the exact conclusion must include
        // it.
        if (worstMargin(participant, weights) < -tolerance_) continue;
        if (contains(model_.conclusionAt(weights), participant)) {
            found = std::move(weights);
            return true;
        }
    }
    return false;
}

std::optional<long long> RobustnessAnalysis::reach(int participant,
                                                   WeightVector* reachWitness) const {
    // A participant already in the conclusion needs no move.
    if (contains(conclusion_, participant)) {
        if (reachWitness) *reachWitness = model_.currentWeights();
        return 0;
    }
    if (!model_.participants()[participant].feasible || !hasParameters()) return std::nullopt;
    const long long all = widest();
    // Beating each rival one at a time is necessary, so its least d is a lower bound for the
    // costlier entersAt search.
    const long long necessary =
        leastWhere(0, all, [&](long long d) { return pairwiseBeatable(participant, d); });
    if (necessary > all) return std::nullopt;
    WeightVector found;
    const long long first =
        leastWhere(necessary, all, [&](long long d) { return entersAt(participant, d, found); });
    if (first > all) return std::nullopt;
    // Searched again at `first`, since `found` may hold the weights of a later probe.
    if (reachWitness) entersAt(participant, first, *reachWitness);
    return first;
}

struct RobustnessAnalysis::Counts {
    // Per participant: rational counts first places, ties included; alone counts only a sole
    // leader; unchanged counts trials whose leaders match the conclusion.
    explicit Counts(int participants)
        : rational(participants), alone(participants), second(participants), third(participants) {}
    std::vector<long long> rational, alone, second, third; // per participant
    long long unchanged = 0;
    void add(const Counts& other) {
        for (std::size_t i = 0; i < rational.size(); ++i) {
            rational[i] += other.rational[i];
            alone[i] += other.alone[i];
            second[i] += other.second[i];
            third[i] += other.third[i];
        }
        unchanged += other.unchanged;
    }
};

void RobustnessAnalysis::countTrials(const SamplingSettings& settings, long long first,
                                     long long end, Counts& counts) const {
    const std::vector<int>& feasible = model_.feasibleParticipants();
    WeightVector weights = model_.currentWeights();
    std::vector<double> totals(feasible.size());
    for (long long trial = first; trial < end; ++trial) {
        SplitMix64 random(settings.seed ^
                          (0xD1B54A32D192ED03ULL * static_cast<std::uint64_t>(trial + 1)));
        for (int q = 0; q < model_.parameterCount(); ++q) {
            const long long lo = lowAt(q, settings.spread);
            const long long hi = highAt(q, settings.spread);
            // Each parameter is drawn independently and uniformly from its whole weights in
            // B(spread).
            weights[q] = lo + static_cast<long long>(random.below(hi - lo + 1));
        }
        for (std::size_t k = 0; k < feasible.size(); ++k)
            totals[k] = model_.total(feasible[k], weights);
        countTrial(feasible, totals, counts);
    }
}

// One trial's totals of the feasible participants: the conclusion is the highest exact total,
// as WeightModel::conclusionAt decides it, and a place needs only the three highest totals.
void RobustnessAnalysis::countTrial(const std::vector<int>& feasible,
                                    const std::vector<double>& totals, Counts& counts) const {
    if (totals.empty()) {
        // With no feasible participant, a trial counts as unchanged only if the conclusion is
        // empty too.
        counts.unchanged += conclusion_.empty();
        return;
    }
    std::vector<double> highest(std::min<std::size_t>(3, totals.size()));
    std::partial_sort_copy(totals.begin(), totals.end(), highest.begin(), highest.end(),
                           std::greater<>());
    std::vector<int> top;
    for (std::size_t k = 0; k < feasible.size(); ++k)
        if (totals[k] == highest.front()) top.push_back(feasible[k]);
    counts.unchanged += top == conclusion_;
    for (std::size_t k = 0; k < feasible.size(); ++k) {
        // The place is 1 plus how many of the three highest totals beat it. Example: totals 9, 9,
        // 7, 5 give places 1, 1, 3 and 4; the 7 counts as third and the 5 nowhere.
        const long long place = 1 + std::count_if(highest.begin(), highest.end(),
                                                  [&](double other) { return other > totals[k]; });
        const int i = feasible[k];
        counts.rational[i] += place == 1;
        counts.alone[i] += place == 1 && top.size() == 1;
        counts.second[i] += place == 2;
        counts.third[i] += place == 3;
    }
}

SamplingResult RobustnessAnalysis::sharesOf(const Counts& counts, long long samples) const {
    SamplingResult result;
    result.samples = samples;
    // At least 1, so zero samples gives shares of 0 instead of dividing by zero.
    const double n = static_cast<double>(std::max<long long>(samples, 1));
    result.unchanged = static_cast<double>(counts.unchanged) / n;
    for (int a = 0; a < alternatives_; ++a) {
        AlternativeShares shares;
        shares.number = a + 1;
        // An alternative with no participant is marked outside the Pareto set and keeps its other
        // shares at default.
        shares.outsidePareto = 1;
        for (int i = 0; i < model_.participantCount(); ++i) {
            if (model_.participants()[i].number != a + 1) continue;
            shares.outsidePareto = 0;
            shares.infeasible = model_.participants()[i].feasible ? 0 : 1;
            shares.rational = static_cast<double>(counts.rational[i]) / n;
            shares.alone = static_cast<double>(counts.alone[i]) / n;
            shares.second = static_cast<double>(counts.second[i]) / n;
            shares.third = static_cast<double>(counts.third[i]) / n;
            break;
        }
        result.alternatives.push_back(shares);
    }
    // Six shares per alternative plus the unchanged share; epsilon is the Hoeffding bound for all
    // of them together at 0.05. Example: 3 alternatives and 10000 samples give about 0.018.
    const double shown = 6.0 * alternatives_ + 1;
    result.epsilon = std::sqrt(std::log(2 * shown / 0.05) / (2 * n));
    return result;
}

// The trials are cut into one contiguous run per thread; each run counts on its own and the
// counts are summed, so the result does not depend on the number of threads.
SamplingResult RobustnessAnalysis::sample(const SamplingSettings& settings) const {
    const long long samples = std::max<long long>(settings.samples, 0);
    const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
    // hardware_concurrency may return 0, hence the floor of 1; there are never more threads than
    // samples.
    const long long threads = std::clamp<long long>(settings.threads > 0 ? settings.threads : cores,
                                                    1, std::max<long long>(samples, 1));
    // Each thread writes only its own Counts, and they are summed after every join.
    std::vector<Counts> counts(static_cast<std::size_t>(threads),
                               Counts(model_.participantCount()));
    std::vector<std::thread> workers;
    for (long long t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            // Example: 10 samples on 3 threads give the runs 0 to 3, 3 to 6 and 6 to 10.
            countTrials(settings, samples * t / threads, samples * (t + 1) / threads,
                        counts[static_cast<std::size_t>(t)]);
        });
    for (std::thread& worker : workers)
        worker.join();
    for (std::size_t t = 1; t < counts.size(); ++t)
        counts.front().add(counts[t]);
    return sharesOf(counts.front(), samples);
}

} // namespace kestrova
