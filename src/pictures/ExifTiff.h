#pragma once
// The directories of a photo's Exif segment, walked within its bytes: what the segment says
// about showing the pixels is read through this, and nothing outside the segment is ever read.

#include <cstddef>
#include <cstdint>

// The field types of directory entries that the readers take.
inline constexpr uint16_t kExifAscii = 2;
inline constexpr uint16_t kExifShort = 3;
inline constexpr uint16_t kExifLong = 4;

// One entry of a directory: its field type, its count of values and where its four-byte value
// field lies in the segment (a value of up to four bytes is held there).
struct TExifEntry {
    uint16_t Type = 0;
    uint32_t Count = 0;
    size_t ValueAt = 0;
};

// The TIFF structure behind the "Exif\0\0" header of an APP1 payload, in its own byte order.
class TExifTiff {
  public:
    // Reads the header of payload[0 .. size); Valid() says whether it is one.
    TExifTiff(const uint8_t* payload, size_t size);
    bool Valid() const { return FFirstDirectory != 0; }

    // Where the first directory lies (0 when the header is none).
    uint32_t FirstDirectory() const { return FFirstDirectory; }
    // The first entry of tag in the directory at offset; false when the directory lies in the
    // header or does not lie wholly within the segment (one that claims more entries than the
    // segment holds is damaged as a whole), or when it has no such entry.
    bool Find(uint32_t directory, uint16_t tag, TExifEntry& entry) const;
    // The one SHORT of an entry, or -1 when it holds another type or count.
    int Short(const TExifEntry& entry) const;
    // The directory that an entry of one LONG points to, or 0 when it holds another type or
    // count.
    uint32_t Pointer(const TExifEntry& entry) const;
    // The bytes of an entry's value field.
    const uint8_t* Value(const TExifEntry& entry) const { return FData + entry.ValueAt; }

  private:
    bool Has(size_t offset, size_t count) const {
        return offset <= FSize && count <= FSize - offset;
    }
    uint16_t U16(size_t at) const;
    uint32_t U32(size_t at) const;

    const uint8_t* FData = nullptr;
    size_t FSize = 0;
    bool FBigEndian = false;
    uint32_t FFirstDirectory = 0;
};
