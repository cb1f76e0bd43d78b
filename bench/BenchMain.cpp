// The suite's own main: an application object on Qt's offscreen platform for the window
// benchmarks, every benchmark repeated, and at the end one table of each figure against its
// reference with the ratio and the goal. The peak memory of a load is measured in a fresh process
// (quadrela_peak_memory beside this program).
//
// Extra options: --qdr_peak=false leaves the memory measurement out; --qdr_cpu_time makes the
// table of CPU time instead of real time (for a machine busy with other work).

#include "BenchSupport.h"
#include "BenchTable.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string a, b, c;
    in >> a >> b >> c;
    return a + " " + b + " " + c;
}

void PrintTable(const TTableReporter& reporter, bool withPeak, bool cpuTime,
                const std::string& loadBefore) {
    TTable table(reporter);
    // Loads against their floors at every picture size, with the same goal at each.
    struct TPerSize {
        const char* Figure;
        const char* Reference;
        const char* Goal;
        double Limit;
    };
    const TPerSize perSize[] = {
        {"BM_LoadPicture_Jpeg", "BM_RawJpegDecode", "<= 1.10", 1.10},
        {"BM_FreshPictureMemory", "BM_RawJpegDecode", "", NAN},
        {"BM_LoadPicture_Bmp", "BM_ReadFile", "<= 2.0", 2.0},
        {"BM_LoadPicture_Bmp", "BM_ReadFile_Warm", "", NAN},
    };
    for (const TPerSize& row : perSize)
        for (int mp : kPictureSizes) {
            const std::string a = "/" + std::to_string(mp);
            table.Times(row.Figure + a, row.Reference + a, row.Goal, row.Limit);
        }
    for (int mp : kPictureSizes) {
        const std::string a = "/" + std::to_string(mp);
        table.Times("BM_FitPicture" + a, "BM_RawJpegDecode" + a,
                    mp == 24 ? TGoal{"< 0.05", 0.05, true} : TGoal{});
    }
    // A new game's picture work: the file is decoded only as large as the board shows it, at a
    // ratio of 1 as at 2 (rows side by side).
    for (int mp : kPictureSizes)
        for (int ratio : {1, 2}) {
            const std::string a = "/" + std::to_string(mp);
            const std::string figure = "BM_NewGamePicture" + a + "/" + std::to_string(ratio);
            table.Times(figure, "BM_RawJpegDecode" + a,
                        mp == 1                 ? TGoal{}
                        : ratio == 1 && mp == 6 ? TGoal{"<= 1.0", 1.0}
                        : ratio == 1            ? TGoal{"<= 0.75", 0.75}
                        : mp == 6               ? TGoal{"<= 1.3", 1.3}
                                                : TGoal{"<= 1.0", 1.0});
        }
    for (const char* ratio : {"/1", "/2"})
        table.Times(std::string("BM_NewGamePicture_Progressive/48") + ratio,
                    "BM_RawJpegDecode_Progressive/48");
    // The dialogs' previews: the open-picture pane, and the new-game dialog's preview at ratios
    // 1 and 2.
    for (int mp : {6, 24, 48}) {
        const std::string a = "/" + std::to_string(mp);
        table.Times("BM_PanePreview" + a, "BM_RawJpegDecode" + a,
                    mp == 24 ? TGoal{"<= 0.4", 0.4} : TGoal{});
    }
    table.Times("BM_PanePreview_Progressive/48", "BM_RawJpegDecode_Progressive/48");
    // The floor of those previews and of the board's reduced reads: libjpeg alone decoding an
    // eighth, a quarter or a half of each side.
    for (int mp : {6, 24, 48})
        for (int eighths : {1, 2, 4})
            table.Times("BM_RawJpegDecode_Scaled/" + std::to_string(mp) + "/" +
                            std::to_string(eighths),
                        "BM_RawJpegDecode/" + std::to_string(mp));
    for (int ratio : {1, 2})
        for (int mp : {6, 24, 48}) {
            const std::string a = "/" + std::to_string(mp);
            const std::string figure = "BM_DialogPreview" + a + "/" + std::to_string(ratio);
            table.Times(figure, "BM_RawJpegDecode" + a,
                        mp == 24 && ratio == 2 ? TGoal{"<= 0.4", 0.4} : TGoal{});
        }
    for (const char* ratio : {"/1", "/2"})
        table.Times(std::string("BM_DialogPreview_Progressive/48") + ratio,
                    "BM_RawJpegDecode_Progressive/48");
    // The new-game dialog opening with a big progressive photo chosen: on the screen within the
    // budget after the click, whatever the photo; its preview when the photo has been read.
    table.Budget("BM_NewGameDialog_FirstPaint/24", 0.3, "<= 1.0", 1.0, false);
    table.Times("BM_NewGameDialog_FirstPaint/24", "BM_RawJpegDecode_Progressive/24");
    table.Times("BM_NewGameDialog_PreviewShown/24", "BM_RawJpegDecode_Progressive/24");
    // The smooth shrink against the bilinear one it replaced, at a ratio of 2: what it
    // adds to a new game's picture work, in decodes of the same picture.
    for (int mp : kPictureSizes) {
        const std::string a = "/" + std::to_string(mp);
        table.Times("BM_NewGamePictureBilinear" + a + "/2", "BM_RawJpegDecode" + a);
        table.Extra("BM_NewGamePicture" + a + "/2", "BM_NewGamePictureBilinear" + a + "/2",
                    "BM_RawJpegDecode" + a, mp == 1 ? TGoal{} : TGoal{"<= 0.15", 0.15});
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
            table.Extra("BM_NewGamePhoto_AdobeRgb" + r, "BM_NewGamePhoto_Plain" + r,
                        "BM_RawJpegDecode" + a, mp == 24 ? TGoal{"<= 0.05", 0.05} : TGoal{});
        }
    // The conversion alone of the pictures a new game converts, and the first read of a profile,
    // against a decode of the 24 MP picture.
    table.Times("BM_ConvertColors/802/604", "BM_RawJpegDecode/24", "<= 0.05", 0.05);
    table.Times("BM_ConvertColors/1612/1209", "BM_RawJpegDecode/24", "<= 0.05", 0.05);
    table.Times("BM_ReadProfile", "BM_RawJpegDecode/24");
    // A photo tagged to be turned a quarter against the same file untagged.
    for (int mp : {6, 24, 48}) {
        const std::string a = "/" + std::to_string(mp);
        table.Times("BM_LoadPhoto_Turned" + a, "BM_LoadPhoto_Plain" + a,
                    mp == 24 ? TGoal{"<= 1.10", 1.10} : TGoal{});
    }
    // Files packed with segments: the game's reader against libjpeg alone on the same bytes
    // (the picture alone first, for what the reader adds to any file).
    table.Times("BM_PackedJpeg_Read/kind:0/segments:0", "BM_PackedJpeg_Raw/kind:0/segments:0");
    for (const char* args : {"/kind:0/segments:20000", "/kind:0/segments:40000",
                             "/kind:1/segments:20000", "/kind:2/segments:20000"})
        table.Times(std::string("BM_PackedJpeg_Read") + args,
                    std::string("BM_PackedJpeg_Raw") + args, "<= 1.3", 1.3);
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
