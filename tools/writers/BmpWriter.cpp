/*
 * Serialises a TFastDIB of 1, 4, 8, 24 or 32 bits per pixel into an uncompressed, bottom-up BMP
 * held in memory, and writes byte buffers to disk. EncodeBmp works out every size before it
 * appends anything, so the header's file size and data offset match the bytes that follow. Each
 * field is built with the little-endian appenders.
 */
#include "writers/PictureWriters.h"

#include <fstream>
#include <stdexcept>

void AppendLe16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void AppendLe32(std::vector<uint8_t>& out, uint32_t v) {
    AppendLe16(out, v & 0xFFFF);
    AppendLe16(out, v >> 16);
}

std::vector<uint8_t> EncodeBmp(const TFastDIB& dib) {
    const int bpp = dib.Bpp();
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
        throw std::invalid_argument("EncodeBmp writes images of 1, 4, 8, 24 or 32 bits per pixel");
    // Only indexed depths get a table, of 2^bpp entries. At 8 bits, 256 entries make the headers
    // 14 + 40 + 1024 = 1078 bytes, and that is also the offset of the pixel data.
    const size_t tableEntries = bpp <= 8 ? size_t(1) << bpp : 0;
    const size_t headers = 14 + 40 + 4 * tableEntries;
    const size_t lineBytes = size_t(dib.BytesPerLine());
    const size_t imageBytes = dib.SizeImage();
    const size_t fileSize = headers + imageBytes;
    if (fileSize > 0xFFFFFFFFu)
        throw std::invalid_argument("EncodeBmp: the image is too large for a BMP file");

    std::vector<uint8_t> out;
    out.reserve(fileSize);
    out.push_back('B');
    out.push_back('M');
    AppendLe32(out, uint32_t(fileSize));
    AppendLe32(out, 0);
    AppendLe32(out, uint32_t(headers));

    AppendLe32(out, 40);
    AppendLe32(out, uint32_t(dib.Width()));
    AppendLe32(out, uint32_t(dib.Height()));
    AppendLe16(out, 1);
    AppendLe16(out, uint32_t(bpp));
    AppendLe32(out, 0);
    AppendLe32(out, uint32_t(imageBytes));
    // 72 dots per inch.
    AppendLe32(out, 2835);
    AppendLe32(out, 2835);
    AppendLe32(out, uint32_t(tableEntries));
    AppendLe32(out, 0);

    const std::vector<TRGBQuad>& colors = dib.Colors();
    for (size_t i = 0; i < tableEntries; ++i) {
        // Entries missing from the image's own table are written as zero-filled quads, so the
        // table holds exactly tableEntries entries.
        const TRGBQuad q = i < colors.size() ? colors[i] : TRGBQuad{};
        out.push_back(q.Blue);
        out.push_back(q.Green);
        out.push_back(q.Red);
        out.push_back(0);
    }

    // The file keeps the bottom row first.
    for (int y = dib.Height() - 1; y >= 0; --y) {
        const uint8_t* row = dib.Scanline(y);
        out.insert(out.end(), row, row + lineBytes);
    }
    return out;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        throw std::runtime_error("Cannot create file " + path);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    file.close();
    // The stream is checked again after close, because a failed final flush only shows up then.
    if (!file)
        throw std::runtime_error("Cannot write file " + path);
}
