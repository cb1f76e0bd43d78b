// Exif segments as phones and cameras write them.

#include "writers/PictureWriters.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kAscii = 2, kShort = 3, kLong = 4, kUndefined = 7;

// A TIFF structure behind the Exif header, written in one byte order; offsets are counted from
// the TIFF header, as the directories count them.
class TTiffWriter {
  public:
    explicit TTiffWriter(bool bigEndian) : FBigEndian(bigEndian) {
        FOut = {'E', 'x', 'i', 'f', 0, 0};
        FOut.insert(FOut.end(), bigEndian ? std::initializer_list<uint8_t>{'M', 'M'}
                                          : std::initializer_list<uint8_t>{'I', 'I'});
        Put16(42);
        Put32(8);
    }

    // The TIFF offset of the next byte written.
    uint32_t Here() const { return uint32_t(FOut.size() - kHeader); }
    // The payload offset of the next byte written.
    size_t PayloadHere() const { return FOut.size(); }

    void Put16(uint32_t v) {
        if (FBigEndian)
            FOut.insert(FOut.end(), {uint8_t(v >> 8), uint8_t(v)});
        else
            FOut.insert(FOut.end(), {uint8_t(v), uint8_t(v >> 8)});
    }
    void Put32(uint32_t v) {
        if (FBigEndian) {
            Put16(v >> 16);
            Put16(v & 0xFFFF);
        } else {
            Put16(v & 0xFFFF);
            Put16(v >> 16);
        }
    }
    // An entry whose value is a number (a SHORT in the first half of the value field, or a LONG).
    void Entry(uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
        Put16(tag);
        Put16(type);
        Put32(count);
        if (type == kShort) {
            Put16(value);
            Put16(0);
        } else {
            Put32(value);
        }
    }
    // An entry of up to four bytes held in the value field.
    void BytesEntry(uint16_t tag, uint16_t type, const std::vector<uint8_t>& bytes) {
        Put16(tag);
        Put16(type);
        Put32(uint32_t(bytes.size()));
        for (size_t i = 0; i < 4; ++i)
            FOut.push_back(i < bytes.size() ? bytes[i] : 0);
    }
    void Bytes(const uint8_t* data, size_t size) { FOut.insert(FOut.end(), data, data + size); }

    std::vector<uint8_t> Take() { return std::move(FOut); }

  private:
    static constexpr size_t kHeader = 6;
    bool FBigEndian;
    std::vector<uint8_t> FOut;
};

} // namespace

std::vector<uint8_t> ExifSegment(int orientation, bool bigEndian) {
    TTiffWriter w(bigEndian);
    static const char kMaker[] = "Phone";
    constexpr uint32_t kEntries = 2;
    const uint32_t makerAt = 8 + 2 + kEntries * 12 + 4;
    w.Put16(kEntries);
    // Make: ASCII, held behind the directory.
    w.Entry(0x010F, kAscii, sizeof kMaker, makerAt);
    w.Entry(0x0112, kShort, 1, uint32_t(orientation));
    w.Put32(0); // no next directory
    w.Bytes(reinterpret_cast<const uint8_t*>(kMaker), sizeof kMaker);
    return w.Take();
}

std::vector<uint8_t> CameraExifSegment(const TCameraExif& exif, TCameraExifPlaces* places) {
    TCameraExifPlaces at;
    TTiffWriter w(exif.BigEndian);
    const bool interop = !exif.InteropIndex.empty();
    // Each directory: its count, 12 bytes an entry, the offset of the next directory.
    auto size = [](uint32_t entries) { return 2 + entries * 12 + 4; };
    const uint32_t firstEntries = exif.Orientation != 0 ? 2 : 1;
    const uint32_t exifEntries = (exif.ColorSpace >= 0 ? 1 : 0) + (interop ? 1 : 0);
    const uint32_t exifAt = w.Here() + size(firstEntries);
    const uint32_t interopAt = exifAt + size(exifEntries);

    w.Put16(firstEntries);
    if (exif.Orientation != 0)
        w.Entry(0x0112, kShort, 1, uint32_t(exif.Orientation));
    at.ExifPointer = w.PayloadHere();
    w.Entry(0x8769, kLong, 1, exifAt);
    w.Put32(0);

    w.Put16(exifEntries);
    if (exif.ColorSpace >= 0) {
        at.ColorSpace = w.PayloadHere();
        w.Entry(0xA001, kShort, 1, uint32_t(exif.ColorSpace));
    }
    if (interop) {
        at.InteropPointer = w.PayloadHere();
        w.Entry(0xA005, kLong, 1, interopAt);
    }
    w.Put32(0);

    if (interop) {
        at.InteropDirectory = w.PayloadHere();
        w.Put16(2);
        at.InteropIndex = w.PayloadHere();
        std::vector<uint8_t> index(exif.InteropIndex.begin(), exif.InteropIndex.end());
        index.push_back(0);
        w.BytesEntry(0x0001, kAscii, index);
        w.BytesEntry(0x0002, kUndefined, {'0', '1', '0', '0'});
        w.Put32(0);
    }
    if (places)
        *places = at;
    return w.Take();
}
