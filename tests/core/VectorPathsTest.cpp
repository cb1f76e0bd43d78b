// The plain paths of the picture code give the vector paths' bytes: the turns of decoded rows,
// the smooth shrink with its block means, and the resampling. On a processor without the vector
// instructions both runs take the plain paths.

#include "pictures/VectorPaths.h"
#include "pictures/JpegReader.h"
#include "pictures/Resample.h"
#include "pictures/SmoothShrink.h"
#include "support/Rasters.h"
#include "support/VectorPathsScope.h"
#include "writers/PictureWriters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

TFastDIB Noise(int w, int h, int bpp, uint32_t seed) {
    TFastDIB dib;
    dib.SetSize(w, h, bpp);
    for (int y = 0; y < h; ++y)
        for (int b = 0; b < w * (bpp / 8); ++b) {
            seed = seed * 1103515245u + 12345u;
            dib.Scanline(y)[b] = uint8_t(seed >> 16);
        }
    return dib;
}

// make run once on the vector paths and once on the plain ones.
void ExpectSameBothWays(const std::function<TFastDIB()>& make) {
    TFastDIB vector, plain;
    {
        const TVectorPathsScope scope(true);
        vector = make();
    }
    {
        const TVectorPathsScope scope(false);
        plain = make();
    }
    EXPECT_TRUE(SameRaster(plain, vector));
}

} // namespace

TEST(VectorPaths, ThePlainPathsGiveTheVectorPathsBytes) {
    struct TSize {
        int SrcW, SrcH, DstW, DstH;
    };
    // Rests after whole vectors, blocks of 2 to 16 (the block means halve pixel pairs), more rows
    // than one group of sixteen.
    const TSize sizes[] = {{40, 30, 13, 9},    {250, 171, 41, 27}, {531, 77, 29, 77},
                           {300, 300, 37, 19}, {1000, 90, 60, 45}, {97, 401, 33, 35}};
    for (const int bpp : {24, 32})
        for (const TSize& s : sizes) {
            SCOPED_TRACE(std::to_string(bpp) + " bits, " + std::to_string(s.SrcW) + "x" +
                         std::to_string(s.SrcH) + " to " + std::to_string(s.DstW) + "x" +
                         std::to_string(s.DstH));
            const TFastDIB src = Noise(s.SrcW, s.SrcH, bpp, uint32_t(s.SrcW * 31 + bpp));
            {
                SCOPED_TRACE("smooth shrink");
                ExpectSameBothWays([&] {
                    TFastDIB dst;
                    dst.SetSize(s.DstW, s.DstH, bpp);
                    ShrinkSmoothly(src, dst);
                    return dst;
                });
            }
            {
                SCOPED_TRACE("resampling, smaller and larger");
                for (const int scale : {1, 5})
                    ExpectSameBothWays([&] {
                        TFastDIB dst;
                        dst.SetSize(s.DstW * scale, s.DstH * scale, bpp);
                        Resample(src, dst);
                        return dst;
                    });
            }
        }
    // Pictures drawn on the 32-bit board surface: rows of every rest after whole vectors, at a
    // place that is no multiple of anything, ending at the picture's last byte.
    for (int w = 1; w <= 13; ++w) {
        SCOPED_TRACE("24 to 32 bits, width " + std::to_string(w));
        const TFastDIB src = Noise(w, 3, 24, uint32_t(w));
        ExpectSameBothWays([&] {
            TFastDIB dst;
            dst.SetSize(w + 5, 5, 32);
            dst.Fill(clRed);
            CopyRect(dst, 3, 1, w, 3, src, 0, 0);
            return dst;
        });
    }
    // A photo turned on its side, its rows gathered four bytes a pixel: over one band of rows,
    // with rests of rows and columns that do not fill a block of four.
    for (const int orientation : {5, 6, 7, 8}) {
        SCOPED_TRACE("turned photo, orientation " + std::to_string(orientation));
        TJpegWriteOptions options;
        options.ExifOrientation = orientation;
        const std::vector<uint8_t> file = EncodeJpeg(Noise(303, 37, 24, 7), options);
        ExpectSameBothWays([&] {
            TDecodedPicture dib;
            ReadJpeg(file.data(), file.size(), dib, false);
            return dib;
        });
    }
}
