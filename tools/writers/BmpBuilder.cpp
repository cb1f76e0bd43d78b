/*
 * Assembles BMP files byte by byte from a TBmpFixture so that a reader can be fed both well-formed
 * and unusual variants. BuildBmp writes the file header with zero placeholders, then the
 * information header, palette, an optional gap, the pixels and an optional embedded profile. Once
 * each position is known it patches the data offset, the profile fields and finally the file size
 * through PatchLe32. PackBmpRows produces the padded pixel rows to put in the fixture, and
 * DistinctColors provides palettes whose entries differ.
 */
#include "writers/BmpBuilder.h"

#include "writers/PictureWriters.h"

#include <stdexcept>

// The fixture's fields go into the header as given, so inconsistent values produce a deliberately
// inconsistent file; the only rejections are an unknown header size and a profile without the
// 124-byte header.
std::vector<uint8_t> BuildBmp(const TBmpFixture& fixture) {
    if (fixture.InfoSize != 12 && fixture.InfoSize != 40 && fixture.InfoSize != 108 &&
        fixture.InfoSize != 124)
        throw std::invalid_argument("BuildBmp: unknown information header size");
    // The 12-byte core header stores width and height as 16-bit values and uses 3-byte palette
    // entries with no reserved byte.
    const bool core = fixture.InfoSize == 12;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    AppendLe32(out, 0); // file size, filled in below
    AppendLe32(out, 0); // reserved
    AppendLe32(out, 0); // data offset, filled in below

    AppendLe32(out, uint32_t(fixture.InfoSize));
    if (core) {
        AppendLe16(out, uint32_t(fixture.Width));
        AppendLe16(out, uint32_t(fixture.Height));
        AppendLe16(out, 1);
        AppendLe16(out, uint32_t(fixture.Bpp));
    } else {
        AppendLe32(out, uint32_t(fixture.Width));
        AppendLe32(out, uint32_t(fixture.Height));
        AppendLe16(out, 1);
        AppendLe16(out, uint32_t(fixture.Bpp));
        AppendLe32(out, fixture.Compression);
        // The image-size field is set to the exact number of pixel bytes supplied.
        AppendLe32(out, uint32_t(fixture.Pixels.size()));
        // 2835 pixels per metre is about 72 dpi, used for both axes.
        AppendLe32(out, 2835);
        AppendLe32(out, 2835);
        AppendLe32(out, fixture.ColorsUsed);
        AppendLe32(out, 0);
        if (fixture.InfoSize > 40) {
            // The longer headers carry the masks first (red, green, blue, alpha), then colour
            // space data that the reader leaves alone.
            AppendLe32(out, fixture.WriteMasks ? fixture.RedMask : 0);
            AppendLe32(out, fixture.WriteMasks ? fixture.GreenMask : 0);
            AppendLe32(out, fixture.WriteMasks ? fixture.BlueMask : 0);
            AppendLe32(out, 0);
            // This pads the rest of the header with zeros up to its declared size; 14 + 108 gives
            // 122 bytes, and 14 + 124 gives 138 bytes.
            out.resize(14 + size_t(fixture.InfoSize), 0);
        } else if (fixture.WriteMasks) {
            // With the 40-byte header the three masks follow it as separate fields, ahead of any
            // palette.
            AppendLe32(out, fixture.RedMask);
            AppendLe32(out, fixture.GreenMask);
            AppendLe32(out, fixture.BlueMask);
        }
    }
    for (const TRGBQuad& q : fixture.Colors) {
        out.push_back(q.Blue);
        out.push_back(q.Green);
        out.push_back(q.Red);
        if (!core)
            out.push_back(q.Reserved);
    }
    // The gap bytes are 0xEE so that a reader which ignores the data offset picks up visibly wrong
    // pixels.
    out.resize(out.size() + fixture.Gap, 0xEE);
    // The offset is patched only after the palette and gap are in place, so it points exactly at
    // the first pixel byte.
    PatchLe32(out, kBmpDataOffsetAt, uint32_t(out.size()));
    out.insert(out.end(), fixture.Pixels.begin(), fixture.Pixels.end());
    if (!fixture.Profile.empty()) {
        if (fixture.InfoSize != 124)
            throw std::invalid_argument("BuildBmp: only the 124-byte header embeds a profile");
        PatchLe32(out, kBmpColorSpaceAt, 0x4D424544); // "MBED"
        // The profile offset is counted from the start of the information header, which is why the
        // 14-byte file header is subtracted.
        PatchLe32(out, kBmpProfileDataAt, uint32_t(out.size() - 14));
        PatchLe32(out, kBmpProfileSizeAt, uint32_t(fixture.Profile.size()));
        out.insert(out.end(), fixture.Profile.begin(), fixture.Profile.end());
    }
    // The file size is written last, after every optional part has been appended.
    PatchLe32(out, kBmpFileSizeAt, uint32_t(out.size()));
    return out;
}

// The rows are given top to bottom. For a bottom-up file the last row is written first, and each
// line is zero-padded to DibBytesPerLine.
std::vector<uint8_t> PackBmpRows(const std::vector<std::vector<uint32_t>>& rows, int bpp,
                                 bool topDown) {
    std::vector<uint8_t> out;
    for (size_t n = 0; n < rows.size(); ++n) {
        const std::vector<uint32_t>& row = rows[topDown ? n : rows.size() - 1 - n];
        const size_t lineBytes = size_t(DibBytesPerLine(int64_t(row.size()), bpp));
        std::vector<uint8_t> line(lineBytes, 0);
        for (size_t x = 0; x < row.size(); ++x) {
            const uint32_t v = row[x];
            switch (bpp) {
            case 1:
                // The leftmost pixel goes into the most significant bit: x = 0 sets bit 7 of byte
                // 0.
                line[x / 8] |= uint8_t((v & 1) << (7 - x % 8));
                break;
            case 4:
                // An even x fills the high nibble and an odd x the low nibble.
                line[x / 2] |= uint8_t((x % 2) ? (v & 0x0F) : (v & 0x0F) << 4);
                break;
            case 8:
                line[x] = uint8_t(v);
                break;
            default:
                // Deeper formats store the value's low bytes first; at 24 bpp, 0x112233 is written
                // as 33 22 11.
                for (int k = 0; k < bpp / 8; ++k)
                    line[x * size_t(bpp / 8) + size_t(k)] = uint8_t(v >> (8 * k));
                break;
            }
        }
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

void PatchLe16(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
    // at() throws std::out_of_range instead of writing past the end.
    bytes.at(at) = uint8_t(value);
    bytes.at(at + 1) = uint8_t(value >> 8);
}

void PatchLe32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    PatchLe16(bytes, at, uint16_t(value));
    PatchLe16(bytes, at + 2, uint16_t(value >> 16));
}

uint32_t ReadLe32(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t(bytes.at(at)) | (uint32_t(bytes.at(at + 1)) << 8) |
           (uint32_t(bytes.at(at + 2)) << 16) | (uint32_t(bytes.at(at + 3)) << 24);
}

std::vector<TRGBQuad> DistinctColors(size_t n) {
    std::vector<TRGBQuad> colors(n);
    for (size_t i = 0; i < n; ++i) {
        // Red alone already differs for every index below 256.
        colors[i].Red = uint8_t(200 - i);
        // i = 1 gives (199, 5, 14). Green and blue wrap modulo 256, so only red keeps every entry
        // distinct.
        colors[i].Green = uint8_t(i * 5);
        colors[i].Blue = uint8_t(i * 11 + 3);
    }
    return colors;
}
