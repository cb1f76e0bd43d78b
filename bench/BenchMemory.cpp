// The memory rows of the table, measured in fresh processes of quadrela_peak_memory beside this
// program.

#include "BenchSupport.h"
#include "BenchTable.h"
#include "writers/PictureWriters.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::string ProgramFolder() {
    std::string exe(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size());
    if (n <= 0)
        return ".";
    exe.resize(size_t(n));
    return exe.substr(0, exe.rfind('/'));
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

} // namespace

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
