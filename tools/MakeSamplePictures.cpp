// make_sample_pictures <folder>: paints the sample pictures bundled with the game and writes them
// into the folder. Every picture is painted by code, so the set needs nothing from outside the
// repository and comes out byte for byte the same on every run.

#include "SamplePainting.h"
#include "scenes/SampleScenes.h"
#include "writers/IccProfiles.h"
#include "writers/PictureWriters.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace {

// --- The set ---

enum class TFormat {
    JpegBaseline,
    JpegProgressive,
    JpegGray,
    // Stored as a phone held upright stores a photo: the pixels a quarter turn back with an Exif
    // tag to turn them upright, in the wide Display P3 colours with the profile that says so.
    JpegPhone444,
    Bmp24,
    Bmp8
};

struct TSample {
    const char* FileName;
    int Width;
    int Height;
    TFormat Format;
    void (*Paint)(TFastDIB&);
};

// The names are what the new-game dialog lists (UTF-8, like every name the game reads).
const TSample kSamples[] = {
    {"Закат над озером.jpg", 1024, 768, TFormat::JpegBaseline, PaintSunsetLake},
    {"Воздушные шары.jpg", 800, 600, TFormat::JpegProgressive, PaintBalloons},
    {"Старый маяк.jpg", 640, 480, TFormat::JpegGray, PaintLighthouse},
    {"Коралловый риф.bmp", 1200, 900, TFormat::Bmp24, PaintCoralReef},
    {"Витраж.bmp", 600, 800, TFormat::Bmp8, PaintStainedGlass},
    {"Ночной город.dib", 1280, 720, TFormat::Bmp24, PaintNightCity},
    {"Мельница на лугу.jpeg", 600, 900, TFormat::JpegPhone444, PaintWindmillMeadow},
};

std::vector<uint8_t> Encode(const TSample& s) {
    TFastDIB dib;
    dib.SetSize(s.Width, s.Height, 24);
    s.Paint(dib);
    TJpegWriteOptions jpeg;
    jpeg.Quality = 90;
    switch (s.Format) {
    case TFormat::JpegBaseline:
        return EncodeJpeg(dib, jpeg);
    case TFormat::JpegPhone444: {
        jpeg.Subsample420 = false;
        jpeg.ExifOrientation = 6;
        jpeg.IccProfile = DisplayP3Profile();
        ConvertFromSrgb(dib, jpeg.IccProfile);
        // Orientation 6: stored row y is the upright picture's column height - 1 - y.
        TFastDIB stored;
        stored.SetSize(dib.Height(), dib.Width(), 24);
        for (int y = 0; y < stored.Height(); ++y)
            for (int x = 0; x < stored.Width(); ++x)
                stored.SetPixel(x, y, dib.Pixel(dib.Width() - 1 - y, x));
        return EncodeJpeg(stored, jpeg);
    }
    case TFormat::JpegProgressive:
        jpeg.Progressive = true;
        return EncodeJpeg(dib, jpeg);
    case TFormat::JpegGray:
        ToGray(dib);
        jpeg.Grayscale = true;
        return EncodeJpeg(dib, jpeg);
    case TFormat::Bmp24:
        return EncodeBmp(dib);
    case TFormat::Bmp8: {
        TFastDIB indexed;
        DitherTo8Bit(dib, indexed);
        return EncodeBmp(indexed);
    }
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_pictures <folder>\n");
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
        for (const TSample& s : kSamples)
            WriteBytes((folder / s.FileName).string(), Encode(s));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_sample_pictures: %s\n", e.what());
        return 1;
    }
    return 0;
}
