// JPEG files that claim far more than they hold, written byte by byte.

#include "writers/PictureWriters.h"

#include <vector>

namespace {

void AppendBe16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

void AppendMarker(std::vector<uint8_t>& out, uint8_t marker) {
    out.push_back(0xFF);
    out.push_back(marker);
}

} // namespace

std::vector<uint8_t> ClaimingJpeg(uint16_t width, uint16_t height, int components,
                                  TJpegFault fault) {
    const bool progressive = fault == TJpegFault::BadScanLength;
    std::vector<uint8_t> out;
    AppendMarker(out, 0xD8);
    // One quantisation table, number 0, all ones.
    AppendMarker(out, 0xDB);
    AppendBe16(out, 2 + 1 + 64);
    out.push_back(0x00);
    out.insert(out.end(), 64, 1);
    // The frame: eight bits, the claimed size, every component sampled 1 x 1.
    AppendMarker(out, progressive ? 0xC2 : 0xC0);
    AppendBe16(out, 8 + 3 * uint32_t(components));
    out.push_back(8);
    AppendBe16(out, height);
    AppendBe16(out, width);
    out.push_back(uint8_t(components));
    for (int i = 0; i < components; ++i) {
        out.push_back(uint8_t(i + 1));
        out.push_back(0x11);
        const bool undefined = fault == TJpegFault::UndefinedQuantTable && i == components - 1;
        out.push_back(undefined ? 1 : 0);
    }
    // DC and AC table 0, each of one code of one bit (difference 0, end of block).
    AppendMarker(out, 0xC4);
    AppendBe16(out, 2 + 2 * (1 + 16 + 1));
    for (uint8_t tableClass : {0x00, 0x10}) {
        out.push_back(tableClass);
        out.push_back(1);
        out.insert(out.end(), 15, 0);
        out.push_back(0);
    }
    // The first scan: the DC of component 1 alone in a progressive file, every component in a
    // baseline one. A few bytes of data follow.
    const int inScan = progressive ? 1 : components;
    AppendMarker(out, 0xDA);
    AppendBe16(out, 6 + 2 * uint32_t(inScan));
    out.push_back(uint8_t(inScan));
    for (int i = 0; i < inScan; ++i) {
        out.push_back(uint8_t(i + 1));
        out.push_back(0x00);
    }
    out.push_back(0);
    out.push_back(progressive ? 0 : 63);
    out.push_back(0);
    out.insert(out.end(), 4, 0);
    if (progressive) {
        // A second scan header whose length does not match its one component.
        AppendMarker(out, 0xDA);
        AppendBe16(out, 5);
        out.push_back(1);
        out.push_back(2);
        out.push_back(0x00);
        out.insert(out.end(), 4, 0);
    }
    AppendMarker(out, 0xD9);
    return out;
}
