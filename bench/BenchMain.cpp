// The suite's own main: an application object on Qt's offscreen platform for the window
// benchmarks, every benchmark repeated, and at the end one table of each figure against its
// reference with the ratio and the goal. The peak memory of a load is measured in a fresh process
// (quadrela_peak_memory beside this program).
//
// Extra options: --qdr_peak=false leaves the memory measurement out; --qdr_cpu_time makes the
// table of CPU time instead of real time (for a machine busy with other work).

#include "BenchSupport.h"
#include "forms/Screen.h"
#include "writers/PictureWriters.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRepetitions = 3;

// Per benchmark instance ("BM_Name/arg"): the least time per iteration over the repetitions, in
// seconds, and the counters of that repetition.
struct TFigure {
    double Seconds = 0;
    std::map<std::string, double> Counters;
};

class TTableReporter : public benchmark::ConsoleReporter {
  public:
    explicit TTableReporter(bool cpuTime) : FCpuTime(cpuTime) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown;
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            shown.push_back(run);
            if (run.error_occurred || run.iterations == 0)
                continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            const double seconds =
                (FCpuTime ? run.cpu_accumulated_time : run.real_accumulated_time) /
                double(run.iterations);
            auto found = Figures.find(name);
            if (found == Figures.end() || seconds < found->second.Seconds) {
                TFigure& f = Figures[name];
                f.Seconds = seconds;
                f.Counters.clear();
                for (const auto& [key, counter] : run.counters)
                    f.Counters[key] = counter.value;
            }
        }
        if (!shown.empty())
            ConsoleReporter::ReportRuns(shown);
    }

    std::optional<TFigure> Find(const std::string& name) const {
        auto found = Figures.find(name);
        if (found == Figures.end())
            return std::nullopt;
        return found->second;
    }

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

std::string Time(double seconds) {
    char text[32];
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

class TTable {
  public:
    explicit TTable(const TTableReporter& figures) : FFigures(figures) {}

    // The time of one benchmark against the time of another.
    void Times(const std::string& figure, const std::string& reference, const char* goal = "",
               double limit = NAN, bool strict = false) {
        const auto f = FFigures.Find(figure), r = FFigures.Find(reference);
        if (!f || !r)
            return;
        Add({figure, Time(f->Seconds), reference, Time(r->Seconds), f->Seconds / r->Seconds, goal,
             limit, strict});
    }
    // What one benchmark takes beyond another, against the time of a third.
    void Extra(const std::string& figure, const std::string& base, const std::string& reference,
               const char* goal = "", double limit = NAN) {
        const auto f = FFigures.Find(figure), b = FFigures.Find(base), r = FFigures.Find(reference);
        if (!f || !b || !r)
            return;
        const double extra = f->Seconds - b->Seconds;
        Add({figure + " - " + base, extra < 0 ? "-" + Time(-extra) : Time(extra), reference,
             Time(r->Seconds), extra / r->Seconds, goal, limit, false});
    }
    // The time of one benchmark against a fixed budget.
    void Budget(const std::string& figure, double budgetSeconds, const char* goal, double limit,
                bool strict) {
        const auto f = FFigures.Find(figure);
        if (!f)
            return;
        Add({figure, Time(f->Seconds), "budget", Time(budgetSeconds), f->Seconds / budgetSeconds,
             goal, limit, strict});
    }
    // Two counters of one benchmark.
    void Counters(const std::string& figure, const std::string& counter,
                  const std::string& reference, const char* unit, const char* goal, double limit) {
        const auto f = FFigures.Find(figure);
        if (!f || !f->Counters.count(counter) || !f->Counters.count(reference))
            return;
        const double v = f->Counters.at(counter), r = f->Counters.at(reference);
        Add({figure + " " + counter, Number(v, unit), reference, Number(r, unit), v / r, goal,
             limit, false});
    }
    void Add(const TRow& row) { FRows.push_back(row); }

    // Prints the table; returns the number of goals missed.
    int Print() const {
        size_t w0 = 6, w2 = 9;
        for (const TRow& r : FRows) {
            w0 = std::max(w0, r.Figure.size());
            w2 = std::max(w2, r.Reference.size());
        }
        std::printf("\n%-*s  %12s  %-*s  %12s  %8s  %-8s  %s\n", int(w0), "Figure", "Value",
                    int(w2), "Reference", "Ref value", "Ratio", "Goal", "Met");
        std::printf("%s\n", std::string(w0 + w2 + 64, '-').c_str());
        int missed = 0;
        for (const TRow& r : FRows) {
            const char* met = "";
            if (!r.Goal.empty()) {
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

  private:
    const TTableReporter& FFigures;
    std::vector<TRow> FRows;
};

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string a, b, c;
    in >> a >> b >> c;
    return a + " " + b + " " + c;
}

std::string ProgramFolder() {
    std::string exe(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size());
    if (n <= 0)
        return ".";
    exe.resize(size_t(n));
    return exe.substr(0, exe.rfind('/'));
}

// Runs the memory measurement in fresh processes; the highest of three peaks counts. The same
// processes time their first load of the picture (the best of three), against the decoder alone.
void PeakMemoryRows(TTable& table, const TTableReporter& reporter) {
    const TBenchPicture& picture = BenchPicture(48);
    const std::string command = "'" + ProgramFolder() + "/quadrela_peak_memory' '" +
                                TinyJpegFile() + "' '" + picture.JpegFile + "'";
    double worstRatio = -1, peakMib = 0, floorMib = 0, firstLoadMs = 1e300;
    for (int i = 0; i < kRepetitions; ++i) {
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
            return;
        long baseline = 0, peak = 0;
        long long fileBytes = 0;
        int width = 0, height = 0;
        double loadMs = 0;
        const int got = std::fscanf(pipe,
                                    "baseline_kib=%ld file_bytes=%lld width=%d height=%d "
                                    "peak_kib=%ld load_ms=%lf",
                                    &baseline, &fileBytes, &width, &height, &peak, &loadMs);
        if (pclose(pipe) != 0 || got != 6) {
            std::fprintf(stderr, "the peak-memory measurement failed: %s\n", command.c_str());
            return;
        }
        const double floor =
            double(baseline) * 1024 + double(fileBytes) + 3.0 * double(width) * double(height);
        const double ratio = double(peak) * 1024 / floor;
        firstLoadMs = std::min(firstLoadMs, loadMs);
        if (ratio > worstRatio) {
            worstRatio = ratio;
            peakMib = double(peak) / 1024;
            floorMib = floor / (1024 * 1024);
        }
    }
    table.Add({"PeakMemory LoadPicture 48 MP JPEG", Number(peakMib, "MiB"), "baseline+file+3*w*h",
               Number(floorMib, "MiB"), worstRatio, "<= 1.15", 1.15, false});
    if (const auto decode = reporter.Find("BM_RawJpegDecode/48"))
        table.Add({"First LoadPicture 48 MP JPEG (fresh process)", Time(firstLoadMs / 1e3),
                   "BM_RawJpegDecode/48", Time(decode->Seconds),
                   firstLoadMs / 1e3 / decode->Seconds, "", NAN, false});
}

// One measurement of the peak-memory probe, in KiB, and the real time of the measured load.
struct TProbeRun {
    bool Ran = false;
    long BaselineKib = 0;
    long PeakKib = 0;
    double Ms = 0;
};

TProbeRun RunProbe(const std::string& options, const std::string& file) {
    const std::string command = "'" + ProgramFolder() + "/quadrela_peak_memory' " + options + " '" +
                                TinyJpegFile() + "' '" + file + "' 2>/dev/null";
    TProbeRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    long long fileBytes = 0;
    int width = 0, height = 0;
    const int got = std::fscanf(
        pipe, "baseline_kib=%ld file_bytes=%lld width=%d height=%d peak_kib=%ld load_ms=%lf",
        &run.BaselineKib, &fileBytes, &width, &height, &run.PeakKib, &run.Ms);
    const int status = pclose(pipe);
    // The files measured here fail to load (exit code 3); what they cost before failing counts.
    run.Ran = got == 6 && WIFEXITED(status) && WEXITSTATUS(status) == 3;
    return run;
}

// Tiny files whose headers claim huge pictures, each measured in fresh processes (the highest
// peak of three runs each): the peak resident size of LoadPicture failing on the file, against
// the program's own baseline plus what libjpeg alone needs for the same file.
void ClaimMemoryRows(TTable& table) {
    struct TClaim {
        const char* Name;
        std::vector<uint8_t> Bytes;
    };
    const TClaim claims[] = {
        {"3617 x 64508 CMYK progressive", ClaimingJpeg(3617, 64508, 4, TJpegFault::BadScanLength)},
        {"65285 x 1535 baseline", ClaimingJpeg(65285, 1535, 3, TJpegFault::UndefinedQuantTable)},
    };
    for (const TClaim& claim : claims) {
        const std::string file =
            BenchFolder() + "/claim-" + std::to_string(&claim - claims) + ".jpg";
        WriteBytes(file, claim.Bytes);
        TProbeRun load, decoder;
        double loadMs = 1e300, decoderMs = 1e300;
        for (int i = 0; i < kRepetitions; ++i) {
            const TProbeRun l = RunProbe("", file);
            const TProbeRun d = RunProbe("--decoder-alone", file);
            if (!l.Ran || !d.Ran) {
                std::fprintf(stderr, "the peak-memory measurement of %s failed\n", file.c_str());
                return;
            }
            if (l.PeakKib > load.PeakKib)
                load = l;
            if (d.PeakKib - d.BaselineKib > decoder.PeakKib - decoder.BaselineKib)
                decoder = d;
            loadMs = std::min(loadMs, l.Ms);
            decoderMs = std::min(decoderMs, d.Ms);
        }
        const double referenceKib =
            double(load.BaselineKib) + double(decoder.PeakKib - decoder.BaselineKib);
        const std::string what = std::to_string(claim.Bytes.size()) + "-byte JPEG, " + claim.Name;
        table.Add({"PeakMemory failing " + what, Number(double(load.PeakKib) / 1024, "MiB"),
                   "baseline+libjpeg alone", Number(referenceKib / 1024, "MiB"),
                   double(load.PeakKib) / referenceKib, "<= 1.25", 1.25, false});
        table.Add({"Time to fail " + what, Time(loadMs / 1e3), "libjpeg alone",
                   Time(decoderMs / 1e3), loadMs / decoderMs, "", NAN, false});
    }
}

void PrintTable(const TTableReporter& reporter, bool withPeak, bool cpuTime,
                const std::string& loadBefore) {
    TTable table(reporter);
    for (int mp : kPictureSizes) {
        const std::string a = "/" + std::to_string(mp);
        table.Times("BM_LoadPicture_Jpeg" + a, "BM_RawJpegDecode" + a, "<= 1.10", 1.10);
    }
    for (int mp : kPictureSizes) {
        const std::string a = "/" + std::to_string(mp);
        table.Times("BM_FreshPictureMemory" + a, "BM_RawJpegDecode" + a);
    }
    for (int mp : kPictureSizes) {
        const std::string a = "/" + std::to_string(mp);
        table.Times("BM_LoadPicture_Bmp" + a, "BM_ReadFile" + a, "<= 2.0", 2.0);
    }
    for (int mp : kPictureSizes) {
        const std::string a = "/" + std::to_string(mp);
        table.Times("BM_LoadPicture_Bmp" + a, "BM_ReadFile_Warm" + a);
    }
    for (int mp : kPictureSizes) {
        const std::string a = "/" + std::to_string(mp);
        if (mp == 24)
            table.Times("BM_FitPicture" + a, "BM_RawJpegDecode" + a, "< 0.05", 0.05, true);
        else
            table.Times("BM_FitPicture" + a, "BM_RawJpegDecode" + a);
    }
    for (int ratio : {1, 2})
        for (int mp : kPictureSizes) {
            const std::string a = "/" + std::to_string(mp);
            const std::string figure = "BM_NewGamePicture" + a + "/" + std::to_string(ratio);
            if (mp == 1)
                table.Times(figure, "BM_RawJpegDecode" + a);
            else
                table.Times(figure, "BM_RawJpegDecode" + a, "<= 1.3", 1.3);
        }
    // The smooth shrink against the bilinear one it replaced, at a ratio of 2: what it
    // adds to a new game's picture work, in decodes of the same picture.
    for (int mp : kPictureSizes) {
        const std::string a = "/" + std::to_string(mp);
        table.Times("BM_NewGamePictureBilinear" + a + "/2", "BM_RawJpegDecode" + a);
        if (mp == 1)
            table.Extra("BM_NewGamePicture" + a + "/2", "BM_NewGamePictureBilinear" + a + "/2",
                        "BM_RawJpegDecode" + a);
        else
            table.Extra("BM_NewGamePicture" + a + "/2", "BM_NewGamePictureBilinear" + a + "/2",
                        "BM_RawJpegDecode" + a, "<= 0.15", 0.15);
    }
    // The same extra from the part of the work the rule changes, timed alone.
    for (int mp : kPictureSizes) {
        const std::string a = "/" + std::to_string(mp);
        table.Extra("BM_ScreenPictures" + a, "BM_ScreenPicturesBilinear" + a,
                    "BM_RawJpegDecode" + a);
    }
    // Photos with a colour profile cost the conversion of the pictures shown, not of the photo:
    // the extra work against the plain file, in decodes of the picture.
    for (int ratio : {1, 2})
        for (int mp : {6, 24, 48}) {
            const std::string a = "/" + std::to_string(mp);
            const std::string r = a + "/" + std::to_string(ratio);
            if (mp == 24)
                table.Extra("BM_NewGamePhoto_AdobeRgb" + r, "BM_NewGamePhoto_Plain" + r,
                            "BM_RawJpegDecode" + a, "<= 0.05", 0.05);
            else
                table.Extra("BM_NewGamePhoto_AdobeRgb" + r, "BM_NewGamePhoto_Plain" + r,
                            "BM_RawJpegDecode" + a);
        }
    // The conversion alone of the pictures a new game converts, and the first read of a profile,
    // against a decode of the 24 MP picture.
    table.Times("BM_ConvertColors/802/604", "BM_RawJpegDecode/24", "<= 0.05", 0.05);
    table.Times("BM_ConvertColors/1612/1209", "BM_RawJpegDecode/24", "<= 0.05", 0.05);
    table.Times("BM_ReadProfile", "BM_RawJpegDecode/24");
    // A photo tagged to be turned a quarter against the same file untagged.
    for (int mp : {6, 24, 48}) {
        const std::string a = "/" + std::to_string(mp);
        if (mp == 24)
            table.Times("BM_LoadPhoto_Turned" + a, "BM_LoadPhoto_Plain" + a, "<= 1.10", 1.10);
        else
            table.Times("BM_LoadPhoto_Turned" + a, "BM_LoadPhoto_Plain" + a);
    }
    for (const char* ratio : {"/1", "/2"})
        table.Times(std::string("BM_LayoutBoard") + ratio, "BM_RawJpegDecode/6");
    for (const char* ratio : {"/1", "/2"})
        table.Times(std::string("BM_DrawBoard") + ratio, std::string("BM_CopyBoardArea") + ratio);
    for (const char* ratio : {"/1", "/2"}) {
        const std::string figure = std::string("BM_DragMove") + ratio;
        table.Budget(figure, 0.5e-3, "< 1.0", 1.0, true);
        table.Counters(figure, "painted_px", "changed_px", "px", "<= 1.00", 1.0);
    }
    table.Times("BM_ScanPictureFolder/1000", "BM_ScanPictureFolder/100");
    table.Times("BM_ScanPictureFolder/20000", "BM_ScanPictureFolder/1000", "< 30", 30, true);
    if (withPeak) {
        PeakMemoryRows(table, reporter);
        ClaimMemoryRows(table);
    }
    std::printf("\nTimes: least %s time per iteration over %d repetitions. Load average before "
                "the run %s, after it %s (%ld cores).",
                cpuTime ? "CPU" : "real", kRepetitions, loadBefore.c_str(), LoadAverage().c_str(),
                sysconf(_SC_NPROCESSORS_ONLN));
    const int missed = table.Print();
    std::printf("\n%d goal(s) missed.\n", missed);
}

} // namespace

// Two offscreen screens side by side, of device pixel ratios 1 and 2, for the window benchmarks
// at either ratio.
void UseTwoOffscreenScreens() {
    const std::string config = BenchFolder() + "/screens.json";
    std::ofstream out(config);
    out << R"({"screens": [)"
        << R"({"name": "Plain", "x": 0, "y": 0, "width": 1280, "height": 1024,)"
        << R"( "logicalDpi": 96, "logicalBaseDpi": 96},)"
        << R"({"name": "Dense", "x": 1280, "y": 0, "width": 2560, "height": 2048,)"
        << R"( "logicalDpi": 192, "logicalBaseDpi": 96}]})";
    out.close();
    qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString("offscreen:configfile=" + config));
}

int main(int argc, char** argv) {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        UseTwoOffscreenScreens();
    // The suite's own option first, then repetitions unless asked for otherwise.
    std::vector<char*> args;
    bool withPeak = true, cpuTime = false, repetitionsGiven = false;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--qdr_peak=false") == 0) {
            withPeak = false;
            continue;
        }
        if (std::strcmp(argv[i], "--qdr_cpu_time") == 0) {
            cpuTime = true;
            continue;
        }
        if (std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0)
            repetitionsGiven = true;
        args.push_back(argv[i]);
    }
    std::string repetitions = "--benchmark_repetitions=" + std::to_string(kRepetitions);
    if (!repetitionsGiven)
        args.push_back(repetitions.data());
    int count = int(args.size());
    args.push_back(nullptr);

    QApplication app(count, args.data());
    QApplication::setApplicationName(QStringLiteral("Quadrela"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    SetScreenSizeOverride(QSize(1280, 1024));

    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    const std::string loadBefore = LoadAverage();
    TTableReporter reporter(cpuTime);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintTable(reporter, withPeak, cpuTime, loadBefore);
    benchmark::Shutdown();
    return 0;
}
