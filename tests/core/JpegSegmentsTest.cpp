// JPEG files packed with tens of thousands of segments load as the same files without them: the
// reader finds the first Exif segment and the colour profile's chunks among them, and passes
// everything else over.

#include "JpegTestFiles.h"

#include "pictures/JpegReader.h"
#include "pictures/QdrUtils.h"
#include "support/Rasters.h"
#include "writers/IccProfiles.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

// A 24-bit gradient whose channels change along both axes, so that a rotated or shifted load would
// differ. At 40 by 30, red runs from 40 to 196 and green from 200 down to 55, both within a byte.
TFastDIB Stored(int w, int h) {
    TFastDIB dib;
    dib.SetSize(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            dib.SetPixel(x, y, RGBColor(uint8_t(40 + x * 4), uint8_t(200 - y * 5), uint8_t(x ^ y)));
    return dib;
}

// The picture as the board shows it at scale 1, its colour profile applied.
TDecodedPicture Shown(const TBytes& file) {
    TDecodedPicture dib;
    ReadJpeg(file.data(), file.size(), dib, false);
    FitPicture(dib, 10000, 10000);
    return dib;
}

// The profile is cut into count slices numbered 1 to count. Each slice ends where the next begins,
// so together they cover the whole profile exactly. For example, 560 bytes in 3 chunks gives
// 0–186, 186–373 and 373–560.
std::vector<TJpegSegment> ProfileChunks(const TBytes& profile, int count) {
    std::vector<TJpegSegment> chunks;
    for (int i = 0; i < count; ++i) {
        const size_t from = profile.size() * size_t(i) / size_t(count);
        const size_t to = profile.size() * size_t(i + 1) / size_t(count);
        chunks.push_back(
            {0xE2, IccSegment(i + 1, count,
                              TBytes(profile.begin() + long(from), profile.begin() + long(to)))});
    }
    return chunks;
}

// The parts are concatenated in the order given; that order matters, because which Exif segment
// comes first decides the expected result.
std::vector<TJpegSegment> Joined(std::initializer_list<std::vector<TJpegSegment>> parts) {
    std::vector<TJpegSegment> all;
    for (const std::vector<TJpegSegment>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace

TEST(JpegSegments, FilesPackedWithSegmentsLoadAsWithoutThem) {
    const TBytes plain = EncodeJpeg(Stored(40, 30));
    const TBytes adobe = AdobeRgbProfile();
    const std::vector<TJpegSegment> turned = {{0xE1, ExifSegment(6, true)}};
    const std::vector<TJpegSegment> upsideDown = {{0xE1, ExifSegment(3, false)}};
    auto packing = PackingSegments;
    struct TCase {
        const char* Name;
        std::vector<TJpegSegment> Packed;
        // The same picture with only the segments that count.
        std::vector<TJpegSegment> Plain;
        // A turned load swaps the sides, so the 40-wide picture loads 30 pixels wide.
        bool Turned;
        // Whether the load leaves colours pending, which the cases expect only when a complete
        // profile was found.
        bool Converted;
    };
    // In the first case only the leading Exif segment counts, so Plain drops the later upside-down
    // one. In the last two cases, chunks numbered again leave no profile at all: Plain is empty
    // and no conversion is expected.
    const TCase cases[] = {
        {"the Exif segment, 20,000 empty APP1 segments, a second Exif segment",
         Joined({turned, packing(TSegmentPacking::EmptyApp1, 20000), upsideDown}), turned, true,
         false},
        {"20,000 empty APP1 segments, then the Exif segment",
         Joined({packing(TSegmentPacking::EmptyApp1, 20000), turned}), turned, true, false},
        {"a profile's three chunks among 20,000 APP2 segments of another kind",
         Joined({packing(TSegmentPacking::App2NotIcc, 10000), ProfileChunks(adobe, 3),
                 packing(TSegmentPacking::App2NotIcc, 10000)}),
         ProfileChunks(adobe, 1), false, true},
        {"a profile in 255 chunks, the most there can be", ProfileChunks(adobe, 255),
         ProfileChunks(adobe, 1), false, true},
        {"20,000 chunks numbered 1 to 255 over and over",
         packing(TSegmentPacking::IccChunks, 20000),
         {},
         false,
         false},
        {"a whole profile, then 20,000 chunks numbered again",
         Joined({ProfileChunks(adobe, 255), packing(TSegmentPacking::IccChunks, 20000)}),
         {},
         false,
         false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TBytes packed = InsertJpegSegments(plain, c.Packed);
        // Guards that the packing segments were really inserted, so that the comparison below
        // tests something.
        ASSERT_GT(packed.size(), plain.size());
        TDecodedPicture loaded;
        ASSERT_NO_THROW(ReadJpeg(packed.data(), packed.size(), loaded, false));
        EXPECT_EQ(loaded.Width(), c.Turned ? 30 : 40);
        EXPECT_EQ(bool(loaded.PendingColors()), c.Converted);
        // Identical shown rasters mean the extra segments changed neither the orientation, the
        // profile nor the pixels.
        EXPECT_TRUE(SameRaster(Shown(packed), Shown(InsertJpegSegments(plain, c.Plain))));
    }
}
