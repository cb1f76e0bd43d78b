// Cameras set to Adobe RGB write no colour profile: their Exif data says "uncalibrated" with the
// interoperability index "R03". Such a photo is shown in its colours; every other statement, a
// damaged one, and any profile in the file leave the reading of the file as it was.

#include "ProfileTestFiles.h"

#include "pictures/ExifColorSpace.h"
#include "support/Rasters.h"
#include "writers/IccProfiles.h"
#include "writers/PictureWriters.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

TBytes WithExif(const TBytes& file, const TBytes& exif) {
    return InsertJpegSegment(file, 0xE1, exif);
}

// A camera's segment with its bytes at the place the places pick overwritten.
TBytes Damaged(const TCameraExif& exif, std::function<size_t(const TCameraExifPlaces&)> place,
               TBytes bytes) {
    TCameraExifPlaces places;
    TBytes segment = CameraExifSegment(exif, &places);
    std::copy(bytes.begin(), bytes.end(), segment.begin() + long(place(places)));
    return segment;
}

TCameraExif Camera(const std::string& index, int colorSpace = 0xFFFF, bool bigEndian = false) {
    TCameraExif exif;
    exif.InteropIndex = index;
    exif.ColorSpace = colorSpace;
    exif.BigEndian = bigEndian;
    return exif;
}

} // namespace

TEST(CameraColours, AnAdobeRgbCameraPhotoIsShownInItsColours) {
    const TBytes plain = PatchesJpeg({});
    const TDecodedPicture untagged = Read(plain);
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        const TDecodedPicture loaded =
            Read(WithExif(plain, CameraExifSegment(Camera("R03", 0xFFFF, bigEndian))));
        // As with an embedded profile, the file's values are kept until the picture is shown.
        EXPECT_TRUE(SameRaster(loaded, untagged));
        ASSERT_TRUE(loaded.PendingColors());
        ExpectConverted(
            Shown(Read(WithExif(plain, CameraExifSegment(Camera("R03", 0xFFFF, bigEndian))))),
            untagged, AdobeRgbProfile());
    }
    {
        SCOPED_TRACE("turned a quarter by the same segment");
        TCameraExif turned = Camera("R03");
        turned.Orientation = 6;
        const TDecodedPicture loaded = Read(WithExif(plain, CameraExifSegment(turned)));
        EXPECT_EQ(loaded.Width(), untagged.Height());
        EXPECT_EQ(loaded.Height(), untagged.Width());
        EXPECT_TRUE(loaded.PendingColors());
    }
}

TEST(CameraColours, WhatDecidesTheColours) {
    const TBytes plain = PatchesJpeg({});
    const TDecodedPicture untagged = Read(plain);
    const TBytes adobe = AdobeRgbProfile();
    const TBytes p3 = DisplayP3Profile();
    const TCameraExif r03 = Camera("R03");
    struct TCase {
        const char* Name;
        TBytes File;
        // The profile the patches show converted by; empty: shown as stored.
        TBytes ShownBy;
    };
    // A profile's segments go in behind the Exif segment.
    auto profileBeside = [&](const TBytes& profile, int chunks) {
        TJpegWriteOptions options;
        options.Quality = 100;
        options.Subsample420 = false;
        options.IccProfile = profile;
        options.IccChunks = chunks;
        return WithExif(EncodeJpeg(Patches(), options), CameraExifSegment(r03));
    };
    // The second of two chunks only: the profile is damaged, and still it wins.
    const TBytes secondHalf(p3.begin() + long(p3.size() / 2), p3.end());
    const TBytes missingChunk = WithExif(
        InsertJpegSegment(plain, 0xE2, IccSegment(2, 2, secondHalf)), CameraExifSegment(r03));
    const TCase cases[] = {
        {"R03 in the first Exif segment, R98 in another behind it",
         WithExif(WithExif(plain, CameraExifSegment(Camera("R98"))), CameraExifSegment(r03)),
         adobe},
        {"R98", WithExif(plain, CameraExifSegment(Camera("R98"))), {}},
        {"colour space sRGB with R03", WithExif(plain, CameraExifSegment(Camera("R03", 1))), {}},
        {"R03 without a colour space", WithExif(plain, CameraExifSegment(Camera("R03", -1))), {}},
        {"uncalibrated without an index", WithExif(plain, CameraExifSegment(Camera(""))), {}},
        {"THM", WithExif(plain, CameraExifSegment(Camera("THM"))), {}},
        {"R03 in the second Exif segment",
         WithExif(InsertJpegSegment(plain, 0xE1, CameraExifSegment(r03)), ExifSegment(1, false)),
         {}},
        {"R03 beside a Display P3 profile", profileBeside(p3, 1), p3},
        {"R03 beside an sRGB profile", profileBeside(SrgbProfile(), 2), {}},
        {"R03 beside a profile missing a chunk", missingChunk, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TDecodedPicture loaded;
        ASSERT_NO_THROW(loaded = Read(c.File));
        EXPECT_EQ(bool(loaded.PendingColors()), !c.ShownBy.empty());
        const TFastDIB shown = Shown(std::move(loaded));
        if (c.ShownBy.empty())
            EXPECT_TRUE(SameRaster(shown, untagged));
        else
            ExpectConverted(shown, untagged, c.ShownBy);
    }
}

TEST(CameraColours, ADamagedStatementCountsAsNone) {
    const TCameraExif le = Camera("R03");
    const TCameraExif be = Camera("R03", 0xFFFF, true);
    using TPlaces = TCameraExifPlaces;
    // Offsets of an entry: its type at 2, its count at 4, its value at 8.
    struct TCase {
        const char* Name;
        TBytes Segment;
    };
    const TCase cases[] = {
        {"interoperability pointer past the segment",
         Damaged(le, [](const TPlaces& p) { return p.InteropPointer + 8; }, {0, 0x10, 0, 0})},
        {"interoperability pointer at the segment's last bytes",
         Damaged(be, [](const TPlaces& p) { return p.InteropPointer + 8; },
                 {0, 0, 0, uint8_t(CameraExifSegment(be).size() - 6 - 1)})},
        {"interoperability pointer into the header",
         Damaged(le, [](const TPlaces& p) { return p.InteropPointer + 8; }, {4, 0, 0, 0})},
        {"interoperability pointer as a SHORT",
         Damaged(le, [](const TPlaces& p) { return p.InteropPointer + 2; }, {3, 0})},
        {"interoperability directory claiming 65535 entries",
         Damaged(le, [](const TPlaces& p) { return p.InteropDirectory; }, {0xFF, 0xFF})},
        {"index of 40 characters",
         Damaged(le, [](const TPlaces& p) { return p.InteropIndex + 4; }, {40, 0, 0, 0})},
        {"index of three characters",
         Damaged(be, [](const TPlaces& p) { return p.InteropIndex + 4; }, {0, 0, 0, 3})},
        {"index as UNDEFINED bytes",
         Damaged(le, [](const TPlaces& p) { return p.InteropIndex + 2; }, {7, 0})},
        {"index as a SHORT",
         Damaged(be, [](const TPlaces& p) { return p.InteropIndex + 2; }, {0, 3})},
        {"Exif pointer past the segment",
         Damaged(be, [](const TPlaces& p) { return p.ExifPointer + 8; }, {0x7F, 0, 0, 0})},
        {"colour space as a LONG",
         Damaged(le, [](const TPlaces& p) { return p.ColorSpace + 2; }, {4, 0})},
        {"cut inside the interoperability directory",
         [&] {
             TCameraExifPlaces places;
             TBytes segment = CameraExifSegment(le, &places);
             segment.resize(places.InteropIndex + 10);
             return segment;
         }()},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_FALSE(ExifSaysAdobeRgb(c.Segment.data(), c.Segment.size()));
        // The whole file loads as without the statement.
        const TBytes plain = PatchesJpeg({});
        TDecodedPicture loaded;
        ASSERT_NO_THROW(loaded = Read(WithExif(plain, c.Segment)));
        EXPECT_FALSE(loaded.PendingColors());
        EXPECT_TRUE(SameRaster(loaded, Read(plain)));
    }
    // And the undamaged segments say Adobe RGB, so each damage above is what is refused.
    for (const TCameraExif& exif : {le, be}) {
        const TBytes segment = CameraExifSegment(exif);
        EXPECT_TRUE(ExifSaysAdobeRgb(segment.data(), segment.size()));
    }
}
