#pragma once
// The table the suite ends with: every figure against its reference, with the ratio and the goal.

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Every benchmark runs this many times; the table takes the best run, and the memory
// measurement the worst.
inline constexpr int kRepetitions = 3;

// Per benchmark instance ("BM_Name/arg"): the least time per iteration over the repetitions, in
// seconds, and the counters of that repetition.
struct TFigure {
    double Seconds = 0;
    std::map<std::string, double> Counters;
};

// Shows the runs as the console does and keeps the figures of the table.
class TTableReporter : public benchmark::ConsoleReporter {
  public:
    explicit TTableReporter(bool cpuTime) : FCpuTime(cpuTime) {}

    void ReportRuns(const std::vector<Run>& runs) override;
    std::optional<TFigure> Find(const std::string& name) const;

  private:
    bool FCpuTime;
    std::map<std::string, TFigure> Figures;
};

struct TRow {
    std::string Figure;
    std::string Value;
    std::string Reference;
    std::string ReferenceValue;
    double Ratio = NAN;
    // Empty when the figure has no goal of its own.
    std::string Goal;
    double Limit = NAN;
    bool Strict = false;
};

// A figure's goal, for the rows that have one only at some sizes: the text the table shows, the
// limit of the ratio and whether the ratio must stay below it; none when the text is empty.
struct TGoal {
    const char* Text = "";
    double Limit = NAN;
    bool Strict = false;
};

// "12.34 ms" or "56.7 us".
std::string Time(double seconds);
// "12.3 unit".
std::string Number(double v, const char* unit);

class TTable {
  public:
    explicit TTable(const TTableReporter& figures) : FFigures(figures) {}

    // The time of one benchmark against the time of another.
    void Times(const std::string& figure, const std::string& reference, const char* goal = "",
               double limit = NAN, bool strict = false);
    void Times(const std::string& figure, const std::string& reference, const TGoal& goal) {
        Times(figure, reference, goal.Text, goal.Limit, goal.Strict);
    }
    // What one benchmark takes beyond another, against the time of a third.
    void Extra(const std::string& figure, const std::string& base, const std::string& reference,
               const char* goal = "", double limit = NAN);
    void Extra(const std::string& figure, const std::string& base, const std::string& reference,
               const TGoal& goal) {
        Extra(figure, base, reference, goal.Text, goal.Limit);
    }
    // The time of one benchmark against a fixed budget.
    void Budget(const std::string& figure, double budgetSeconds, const char* goal, double limit,
                bool strict);
    // Two counters of one benchmark.
    void Counters(const std::string& figure, const std::string& counter,
                  const std::string& reference, const char* unit, const char* goal, double limit);
    void Add(const TRow& row) { FRows.push_back(row); }

    // Prints the table; returns the number of goals missed.
    int Print() const;

  private:
    const TTableReporter& FFigures;
    std::vector<TRow> FRows;
};

// The memory rows, each measured in fresh processes of quadrela_peak_memory: the peak of a
// 48 MP load with its first load's time, and tiny files that claim huge pictures.
void PeakMemoryRows(TTable& table, const TTableReporter& reporter);
void ClaimMemoryRows(TTable& table);
