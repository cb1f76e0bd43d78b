// The peak resident memory of one picture load, measured in a process of its own:
//   quadrela_peak_memory WARMUP_FILE FILE
// loads the small warm-up picture first (so that the code and the libraries the load runs through
// are resident), takes the resident size as the baseline, loads FILE and prints one line:
//   baseline_kib=B file_bytes=F width=W height=H peak_kib=P load_ms=T
// where P is the high-water mark of the resident size over the whole process and T the real time
// of that first load of a large picture in the process, as at the start of a game.

#include "core/QdrError.h"
#include "pictures/QdrUtils.h"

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
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s WARMUP_FILE FILE\n", argv[0]);
        return 2;
    }
    try {
        {
            TFastDIB warmUp;
            LoadPicture(argv[1], warmUp);
        }
        struct stat st {};
        if (stat(argv[2], &st) != 0) {
            std::fprintf(stderr, "cannot find %s\n", argv[2]);
            return 1;
        }
        const long baseline = StatusKib("VmRSS");
        TFastDIB dib;
        const auto start = std::chrono::steady_clock::now();
        LoadPicture(argv[2], dib);
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        const long peak = StatusKib("VmHWM");
        std::printf(
            "baseline_kib=%ld file_bytes=%lld width=%d height=%d peak_kib=%ld load_ms=%.2f\n",
            baseline, static_cast<long long>(st.st_size), dib.Width(), dib.Height(), peak,
            took.count());
    } catch (const EQdrError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
