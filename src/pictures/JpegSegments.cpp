#include "pictures/JpegSegments.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
// jpeglib.h needs FILE and size_t declared before it, and jerror.h needs jpeglib.h.
#include <jpeglib.h>

#include <jerror.h>

namespace {

constexpr uint8_t kExifName[] = {'E', 'x', 'i', 'f', 0};
constexpr uint8_t kIccName[] = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0};
// A chunk's name, then its number and the count of chunks, then its part of the profile.
constexpr size_t kIccHeader = sizeof kIccName + 2;

// Copies the next count bytes of the segment being read into out. The game's source hands out
// the file's blocks and, past its end, end-of-image markers: it never suspends.
void ReadBytes(j_decompress_ptr cinfo, uint8_t* out, size_t count) {
    jpeg_source_mgr* src = cinfo->src;
    while (count > 0) {
        if (src->bytes_in_buffer == 0 && !(*src->fill_input_buffer)(cinfo))
            ERREXIT(cinfo, JERR_CANT_SUSPEND);
        const size_t n = std::min(count, src->bytes_in_buffer);
        std::memcpy(out, src->next_input_byte, n);
        src->next_input_byte += n;
        src->bytes_in_buffer -= n;
        out += n;
        count -= n;
    }
}

// The next count bytes of the segment: where they lie whole in the source's block, read there;
// else copied into scratch, which holds count bytes.
const uint8_t* TakeBytes(j_decompress_ptr cinfo, uint8_t* scratch, size_t count) {
    jpeg_source_mgr* src = cinfo->src;
    if (src->bytes_in_buffer < count) {
        ReadBytes(cinfo, scratch, count);
        return scratch;
    }
    const uint8_t* bytes = src->next_input_byte;
    src->next_input_byte += count;
    src->bytes_in_buffer -= count;
    return bytes;
}

void SkipBytes(j_decompress_ptr cinfo, size_t count) {
    if (count > 0)
        (*cinfo->src->skip_input_data)(cinfo, long(count));
}

// The payload's length from the segment's length field, which counts itself; a field below 2
// leaves nothing to read or skip, as libjpeg takes it.
size_t PayloadLength(j_decompress_ptr cinfo) {
    uint8_t scratch[2];
    const uint8_t* field = TakeBytes(cinfo, scratch, sizeof scratch);
    const size_t length = (size_t(field[0]) << 8) | field[1];
    return length >= 2 ? length - 2 : 0;
}

bool Resize(std::vector<uint8_t>& bytes, size_t size) {
    try {
        bytes.resize(size);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace

// libjpeg's marker processors for APP1 and APP2: each reads one whole segment, keeping what the
// readers use. Nothing here throws or holds a local that needs destroying, since libjpeg may jump
// out of them.
struct TSegmentReader {
    static TJpegSegments& Of(j_decompress_ptr cinfo) {
        return *static_cast<TJpegSegments*>(cinfo->client_data);
    }

    static boolean App1(j_decompress_ptr cinfo) {
        TJpegSegments& kept = Of(cinfo);
        size_t left = PayloadLength(cinfo);
        // Only the first Exif segment counts: later ones, XMP and the like are passed over.
        if (kept.FExif.empty() && left >= sizeof kExifName) {
            uint8_t scratch[sizeof kExifName];
            const uint8_t* name = TakeBytes(cinfo, scratch, sizeof scratch);
            left -= sizeof kExifName;
            if (std::memcmp(name, kExifName, sizeof kExifName) == 0 &&
                Resize(kept.FExif, sizeof kExifName + left)) {
                std::memcpy(kept.FExif.data(), kExifName, sizeof kExifName);
                ReadBytes(cinfo, kept.FExif.data() + sizeof kExifName, left);
                left = 0;
            }
        }
        SkipBytes(cinfo, left);
        return TRUE;
    }

    static boolean App2(j_decompress_ptr cinfo) {
        TJpegSegments& kept = Of(cinfo);
        size_t left = PayloadLength(cinfo);
        if (left >= kIccHeader) {
            uint8_t scratch[kIccHeader];
            const uint8_t* header = TakeBytes(cinfo, scratch, sizeof scratch);
            left -= kIccHeader;
            if (std::memcmp(header, kIccName, sizeof kIccName) == 0) {
                std::vector<uint8_t>* chunk = kept.TakeIccChunk(header[12], header[13]);
                if (chunk && Resize(*chunk, left)) {
                    ReadBytes(cinfo, chunk->data(), left);
                    left = 0;
                } else if (chunk) {
                    kept.DropIccProfile();
                }
            }
        }
        SkipBytes(cinfo, left);
        return TRUE;
    }
};

void TJpegSegments::KeepFrom(jpeg_decompress_struct& info) {
    info.client_data = this;
    jpeg_set_marker_processor(&info, JPEG_APP0 + 1, TSegmentReader::App1);
    jpeg_set_marker_processor(&info, JPEG_APP0 + 2, TSegmentReader::App2);
}

std::vector<uint8_t>* TJpegSegments::TakeIccChunk(int number, int count) {
    FIccSeen = true;
    if (FIccBroken)
        return nullptr;
    // The first chunk met gives the count; a count of 0 leaves no number valid.
    if (FIccCount == 0)
        FIccCount = count;
    if (count != FIccCount || number < 1 || number > FIccCount || FIccPresent[size_t(number)]) {
        DropIccProfile();
        return nullptr;
    }
    FIccPresent[size_t(number)] = true;
    return &FIccChunks[size_t(number)];
}

void TJpegSegments::DropIccProfile() {
    FIccBroken = true;
    for (std::vector<uint8_t>& chunk : FIccChunks)
        std::vector<uint8_t>().swap(chunk);
}

std::vector<uint8_t> TJpegSegments::IccProfile() const {
    if (FIccBroken || FIccCount == 0)
        return {};
    size_t total = 0;
    for (int number = 1; number <= FIccCount; ++number) {
        if (!FIccPresent[size_t(number)])
            return {};
        total += FIccChunks[size_t(number)].size();
    }
    std::vector<uint8_t> profile;
    profile.reserve(total);
    for (int number = 1; number <= FIccCount; ++number)
        profile.insert(profile.end(), FIccChunks[size_t(number)].begin(),
                       FIccChunks[size_t(number)].end());
    return profile;
}
