/*
 * Produces the inputs the benchmarks run on and caches each one for the life of the process. Every
 * file goes into one temporary folder, made on the first call to BenchFolder and removed when
 * static objects are destroyed at exit. BenchPicture paints a photo-like image and writes it as
 * JPEG and, for baseline pictures, also as BMP, then keeps the JPEG bytes in memory. TinyJpegFile
 * and NameFolder write into the same folder. Later calls with the same arguments return the stored
 * result without writing again.
 */
#include "BenchSupport.h"

#include "pictures/FileReader.h"
#include "writers/PictureWriters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>

namespace {

// Removes the suite's folder at the end of the program.
struct TFolder {
    std::string Path;
    TFolder() {
        char name[] = "/tmp/qdr-bench-XXXXXX";
        // mkdtemp replaces the six X's in place and creates the folder; a failure throws, so
        // nothing is later written under a missing path.
        if (!mkdtemp(name))
            throw std::runtime_error("cannot make a temporary folder");
        Path = name;
    }
    ~TFolder() {
        // The error_code form keeps a failed removal from throwing during static destruction at
        // exit.
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
};

// Mixes the coordinates into a repeatable pseudo-random value, so the grain is the same on every
// run and at every call for the same size.
uint32_t Hash(uint32_t x, uint32_t y) {
    uint32_t h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// The sums below can fall under 0 or exceed 255, so each channel is held to a byte.
uint8_t Clamp(int v) {
    return uint8_t(std::min(255, std::max(0, v)));
}

// A painting with what a photograph has for the coder: smooth gradients, texture at several
// scales, hard edges between regions and a little grain. Its JPEG file takes about as many bytes
// per pixel as a photograph does at quality 90.
TFastDIB Painting(int width, int height) {
    TFastDIB dib;
    dib.SetSize(width, height, 24);
    // The wave tables are computed once per column and once per row, so the inner loop only
    // combines them.
    std::vector<int> waveX(static_cast<size_t>(width)), waveY(static_cast<size_t>(height));
    for (int x = 0; x < width; ++x)
        waveX[size_t(x)] = int(28 * std::sin(x * 6.2831853 / (width / 37.0 + 1)) +
                               12 * std::sin(x * 6.2831853 / 9.7));
    for (int y = 0; y < height; ++y)
        waveY[size_t(y)] = int(28 * std::cos(y * 6.2831853 / (height / 23.0 + 1)) +
                               12 * std::cos(y * 6.2831853 / 7.3));
    // A 7 x 5 grid of blocks, each tinted by which of three regions it falls in; max(1, ...)
    // avoids dividing by zero for pictures under 7 pixels wide or 5 high.
    const int blockW = std::max(1, width / 7), blockH = std::max(1, height / 5);
    for (int y = 0; y < height; ++y) {
        uint8_t* p = dib.Scanline(y);
        const int g0 = 50 + 120 * y / height;
        for (int x = 0; x < width; ++x, p += 3) {
            const int region = (x / blockW + 2 * (y / blockH)) % 3;
            const uint32_t h = Hash(uint32_t(x), uint32_t(y));
            // h & 7 is 0..7, so the grain is -4..3.
            const int grain = int(h & 7) - 4;
            const int texture = (waveX[size_t(x)] * waveY[size_t(y)]) / 40;
            const int r = 40 + 150 * x / width + texture + (region == 0 ? 40 : 0) + grain;
            const int g = g0 + waveX[size_t(x)] / 2 + (region == 1 ? 50 : 0) + grain;
            const int b = 90 + waveY[size_t(y)] + (region == 2 ? 60 : -20) + grain;
            // Blue goes in the first byte of each pixel and red in the third.
            p[0] = Clamp(b);
            p[1] = Clamp(g);
            p[2] = Clamp(r);
        }
    }
    return dib;
}

std::vector<uint8_t> ReadAll(const std::string& path) {
    return ReadFileBytes(path);
}

} // namespace

const std::string& BenchFolder() {
    static TFolder folder;
    return folder.Path;
}

void PictureSides(int megapixels, int& width, int& height) {
    // k makes 12k² match the area: 24 MP gives sqrt(2e6) ≈ 1414.2, so k = 1414 and sides 5656 x
    // 4242; 1 MP gives k = 289, so 1156 x 867.
    const int k = int(std::lround(std::sqrt(megapixels * 1e6 / 12.0)));
    width = 4 * k;
    height = 3 * k;
}

const TBenchPicture& BenchPicture(int megapixels, bool progressive) {
    // Keyed by size and progressiveness; each picture sits behind a unique_ptr so the references
    // handed out stay valid as the map grows.
    static std::map<std::pair<int, bool>, std::unique_ptr<TBenchPicture>> pictures;
    std::unique_ptr<TBenchPicture>& slot = pictures[{megapixels, progressive}];
    // operator[] has inserted an empty slot, which stays empty if writing throws, so a later call
    // tries again.
    if (slot)
        return *slot;
    auto picture = std::make_unique<TBenchPicture>();
    PictureSides(megapixels, picture->Width, picture->Height);
    const std::string base = BenchFolder() + "/picture-" + std::to_string(megapixels) + "mp" +
                             (progressive ? "-progressive" : "");
    picture->JpegFile = base + ".jpg";
    {
        const TFastDIB painting = Painting(picture->Width, picture->Height);
        TJpegWriteOptions options;
        options.Quality = 90;
        options.Subsample420 = true;
        options.Progressive = progressive;
        WriteBytes(picture->JpegFile, EncodeJpeg(painting, options));
        // Progressive pictures get no BMP, so their BmpFile stays empty and BmpSize zero.
        if (!progressive) {
            picture->BmpFile = base + ".bmp";
            const std::vector<uint8_t> bmp = EncodeBmp(painting);
            picture->BmpSize = bmp.size();
            WriteBytes(picture->BmpFile, bmp);
        }
    }
    // The bytes are read back from the written file, so the decoder alone works on exactly what
    // the loader reads.
    picture->JpegBytes = ReadAll(picture->JpegFile);
    slot = std::move(picture);
    return *slot;
}

const std::string& TinyJpegFile() {
    static const std::string path = [] {
        const std::string p = BenchFolder() + "/tiny.jpg";
        WriteBytes(p, EncodeJpeg(Painting(64, 48)));
        return p;
    }();
    return path;
}

const std::string& NameFolder(int count) {
    static std::map<int, std::string> folders;
    std::string& folder = folders[count];
    // operator[] inserts an empty path for a new count, so empty marks a folder not yet written.
    if (!folder.empty())
        return folder;
    const std::string path = BenchFolder() + "/names-" + std::to_string(count);
    std::filesystem::create_directory(path);
    // Names as cameras, scanners and people give them, some in other scripts, one in fifty a
    // second spelling of another in other letter case.
    static const char* const patterns[] = {
        "IMG_%05d.JPG", "DSC%05d.jpg",         "Holiday %d.jpeg", "фото_%d.jpg",
        "Scan %d.bmp",  "Été à la mer %d.JPG", "shot-%d.dib",     "Ölgemälde %d.Jpeg"};
    // A fixed seed gives the same shuffled order on every run.
    std::mt19937 random(12345);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        char name[128];
        std::snprintf(name, sizeof name, patterns[i % 8], i);
        std::string s = name;
        // Every fiftieth name repeats the one made eight steps earlier with ASCII letter case
        // swapped: at i = 49 the pattern and number of i = 41 give DSC00041.jpg, written as
        // dsc00041.JPG. Non-ASCII bytes pass unchanged.
        if (i % 50 == 49) {
            std::snprintf(name, sizeof name, patterns[(i - 8) % 8], i - 8);
            s = name;
            for (char& c : s)
                if (c >= 'a' && c <= 'z')
                    c = char(c - 'a' + 'A');
                else if (c >= 'A' && c <= 'Z')
                    c = char(c - 'A' + 'a');
        }
        names.push_back(s);
    }
    std::shuffle(names.begin(), names.end(), random);
    for (const std::string& name : names)
        WriteBytes(path + "/" + name, {});
    folder = path;
    return folder;
}
