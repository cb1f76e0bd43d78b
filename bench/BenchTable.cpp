/*
 * Gathers benchmark results and turns them into a printed comparison table. TTableReporter
 * receives every run from the benchmark library, keeps for each instance name the least time per
 * iteration with the counters of that same run, and still forwards the runs to the console. TTable
 * looks figures up by name through the reporter, so rows are only meaningful once the runs have
 * finished. Each helper adds one row, or none if a name is missing, and Print writes the rows in
 * the order they were added and counts the goals missed.
 */
#include "BenchTable.h"

#include <algorithm>
#include <cstdio>

void TTableReporter::ReportRuns(const std::vector<Run>& runs) {
    std::vector<Run> shown;
    for (const Run& run : runs) {
        // Only per-repetition runs are kept; aggregate runs are neither stored nor passed on to
        // the console.
        if (run.run_type != Run::RT_Iteration)
            continue;
        shown.push_back(run);
        // Failed or empty runs are still shown but never stored, which also keeps the division
        // below from dividing by zero.
        if (run.error_occurred || run.iterations == 0)
            continue;
        std::string name = run.run_name.function_name;
        if (!run.run_name.args.empty())
            name += "/" + run.run_name.args;
        // Accumulated time over iterations gives seconds per iteration, in CPU or real time as
        // chosen when the reporter was built.
        const double seconds = (FCpuTime ? run.cpu_accumulated_time : run.real_accumulated_time) /
                               double(run.iterations);
        auto found = Figures.find(name);
        // The smallest time across repetitions wins, and its counters replace the earlier ones, so
        // time and counters always come from the same repetition.
        if (found == Figures.end() || seconds < found->second.Seconds) {
            TFigure& f = Figures[name];
            f.Seconds = seconds;
            f.Counters.clear();
            for (const auto& [key, counter] : run.counters)
                f.Counters[key] = counter.value;
        }
    }
    // When a batch held only aggregates, nothing is forwarded.
    if (!shown.empty())
        ConsoleReporter::ReportRuns(shown);
}

std::optional<TFigure> TTableReporter::Find(const std::string& name) const {
    auto found = Figures.find(name);
    if (found == Figures.end())
        return std::nullopt;
    return found->second;
}

std::string Time(double seconds) {
    char text[32];
    // Below a millisecond the text switches to microseconds: 0.0123 gives 12.30 ms, 0.0000567
    // gives 56.7 us.
    if (seconds >= 1e-3)
        std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
    else
        std::snprintf(text, sizeof text, "%.1f us", seconds * 1e6);
    return text;
}

std::string Number(double v, const char* unit) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", v, unit);
    return text;
}

void TTable::Times(const std::string& figure, const std::string& reference, const char* goal,
                   double limit, bool strict) {
    const auto f = FFigures.Find(figure), r = FFigures.Find(reference);
    // A benchmark left out of the run, by a filter or by failing, leaves no row rather than a
    // broken one.
    if (!f || !r)
        return;
    Add({figure, Time(f->Seconds), reference, Time(r->Seconds), f->Seconds / r->Seconds, goal,
         limit, strict});
}

void TTable::Extra(const std::string& figure, const std::string& base, const std::string& reference,
                   const char* goal, double limit) {
    const auto f = FFigures.Find(figure), b = FFigures.Find(base), r = FFigures.Find(reference);
    if (!f || !b || !r)
        return;
    // Negative when the figure beats its base; the sign is put before the text, so 10 ms against
    // 12 ms shows -2.00 ms with a negative ratio. Extra rows are never strict.
    const double extra = f->Seconds - b->Seconds;
    Add({figure + " - " + base, extra < 0 ? "-" + Time(-extra) : Time(extra), reference,
         Time(r->Seconds), extra / r->Seconds, goal, limit, false});
}

void TTable::Budget(const std::string& figure, double budgetSeconds, const char* goal, double limit,
                    bool strict) {
    const auto f = FFigures.Find(figure);
    if (!f)
        return;
    Add({figure, Time(f->Seconds), "budget", Time(budgetSeconds), f->Seconds / budgetSeconds, goal,
         limit, strict});
}

void TTable::Counters(const std::string& figure, const std::string& counter,
                      const std::string& reference, const char* unit, const char* goal,
                      double limit) {
    const auto f = FFigures.Find(figure);
    // Both counters must exist on the kept run; the ratio is the first counter over the second.
    if (!f || !f->Counters.count(counter) || !f->Counters.count(reference))
        return;
    const double v = f->Counters.at(counter), r = f->Counters.at(reference);
    Add({figure + " " + counter, Number(v, unit), reference, Number(r, unit), v / r, goal, limit,
         false});
}

int TTable::Print() const {
    // Widths start at the header words Figure and Reference and grow to the longest name; the
    // dashes span both plus the fixed columns.
    size_t w0 = 6, w2 = 9;
    for (const TRow& r : FRows) {
        w0 = std::max(w0, r.Figure.size());
        w2 = std::max(w2, r.Reference.size());
    }
    std::printf("\n%-*s  %12s  %-*s  %12s  %8s  %-8s  %s\n", int(w0), "Figure", "Value", int(w2),
                "Reference", "Ref value", "Ratio", "Goal", "Met");
    std::printf("%s\n", std::string(w0 + w2 + 64, '-').c_str());
    int missed = 0;
    for (const TRow& r : FRows) {
        const char* met = "";
        if (!r.Goal.empty()) {
            // Only rows with goal text are judged; a strict goal needs the ratio below the limit,
            // the others allow equality, and a NaN ratio fails either way.
            const bool ok = r.Strict ? r.Ratio < r.Limit : r.Ratio <= r.Limit;
            met = ok ? "yes" : "NO";
            missed += ok ? 0 : 1;
        }
        std::printf("%-*s  %12s  %-*s  %12s  %8.3f  %-8s  %s\n", int(w0), r.Figure.c_str(),
                    r.Value.c_str(), int(w2), r.Reference.c_str(), r.ReferenceValue.c_str(),
                    r.Ratio, r.Goal.empty() ? "-" : r.Goal.c_str(), met);
    }
    return missed;
}
