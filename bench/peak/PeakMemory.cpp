// The peak resident memory of one picture load, measured in a process of its own:
//   quadrela_peak_memory [--decoder-alone] WARMUP_FILE FILE
// loads the small warm-up picture first (so that the code and the libraries the load runs through
// are resident), takes the resident size as the baseline, loads FILE and prints one line:
//   baseline_kib=B file_bytes=F width=W height=H peak_kib=P load_ms=T
// where P is the high-water mark of the resident size over the whole process and T the real time
// of that first load of a large picture in the process, as at the start of a game. The warm-up
// also fails one small file, in both ways. The exit code
// is 0 when FILE loaded and 3 when the load failed (width and height are then 0). With
// --decoder-alone both files are decoded by libjpeg alone with its defaults instead of loaded:
// what the decoder itself needs.

#include "core/QdrError.h"
#include "pictures/FileReader.h"
#include "pictures/JpegReader.h"
#include "pictures/QdrUtils.h"
#include "support/PlainJpeg.h"
#include "writers/PictureWriters.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

// A field of /proc/self/status in KiB, or -1.
long StatusKib(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':')
            return std::stol(line.substr(n + 1));
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    const bool decoderAlone = argc == 4 && std::strcmp(argv[1], "--decoder-alone") == 0;
    if (argc != 3 && !decoderAlone) {
        std::fprintf(stderr, "usage: %s [--decoder-alone] WARMUP_FILE FILE\n", argv[0]);
        return 2;
    }
    const char* warmUpFile = argv[argc - 2];
    const char* file = argv[argc - 1];
    // Loads or decodes one file; false when it fails.
    auto load = [decoderAlone](const char* path, TDecodedPicture& dib) {
        if (decoderAlone)
            return DecodeWithPlainLibjpeg(ReadFileBytes(path));
        try {
            LoadPicture(path, dib);
        } catch (const EQdrError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return false;
        }
        return true;
    };
    {
        TDecodedPicture warmUp;
        if (!load(warmUpFile, warmUp)) {
            std::fprintf(stderr, "the warm-up file did not load\n");
            return 1;
        }
        // A small file that fails while the decoder starts, so that the error path is resident
        // too (the first exception of the process brings the unwinder and its tables in).
        const std::vector<uint8_t> failing =
            ClaimingJpeg(16, 16, 3, TJpegFault::UndefinedQuantTable);
        DecodeWithPlainLibjpeg(failing);
        try {
            ReadJpeg(failing.data(), failing.size(), warmUp, false);
        } catch (const EQdrError&) {
        }
    }
    struct stat st {};
    if (stat(file, &st) != 0) {
        std::fprintf(stderr, "cannot find %s\n", file);
        return 1;
    }
    const long baseline = StatusKib("VmRSS");
    TDecodedPicture dib;
    const auto start = std::chrono::steady_clock::now();
    const bool loaded = load(file, dib);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    const long peak = StatusKib("VmHWM");
    std::printf("baseline_kib=%ld file_bytes=%lld width=%d height=%d peak_kib=%ld load_ms=%.2f\n",
                baseline, static_cast<long long>(st.st_size), dib.Width(), dib.Height(), peak,
                took.count());
    return loaded ? 0 : 3;
}
