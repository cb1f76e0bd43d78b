#pragma once
// The segments of a JPEG file that say how to show its pixels, kept as libjpeg reads them: the
// first Exif segment and the chunks of an ICC colour profile. Every other APP1 and APP2 segment
// is passed over as it is met, without being stored, so that a file packed with tens of
// thousands of segments costs no more than the decoder's own passing over them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

struct jpeg_decompress_struct;

class TJpegSegments {
  public:
    // From now on, the APP1 and APP2 segments that info's decompression meets are read into this
    // object, which must outlive it. The source of info must never suspend.
    void KeepFrom(jpeg_decompress_struct& info);

    // The payload of the first APP1 segment that starts with "Exif\0" (from that name on); empty
    // when there was none.
    const std::vector<uint8_t>& Exif() const { return FExif; }
    // Whether an APP2 "ICC_PROFILE" chunk was met at all, whole or damaged.
    bool HasIccChunks() const { return FIccSeen; }
    // The colour profile joined from its chunks in the order of their numbers; empty when there
    // is none, when the chunks disagree on their count, when one is numbered outside it, comes
    // twice or is missing, or when all of them are empty.
    std::vector<uint8_t> IccProfile() const;

  private:
    friend struct TSegmentReader;

    // At most this many chunks are kept: the format's own bound, since a chunk's number and the
    // count are single bytes and a number met twice spoils the profile. Every real profile fits:
    // 255 segments hold 16.7 MB, several times the largest printing profiles (a few MB; a
    // camera's or a phone's takes a few KB). What is kept is never more than the file's own bytes.
    static constexpr int kMaxIccChunks = 255;

    // Where the chunk numbered so, of count chunks, is kept; null when it spoils the profile
    // (or the profile is spoilt already).
    std::vector<uint8_t>* TakeIccChunk(int number, int count);
    // A spoilt profile keeps nothing more.
    void DropIccProfile();

    std::vector<uint8_t> FExif;
    bool FIccSeen = false;
    bool FIccBroken = false;
    int FIccCount = 0;
    // Indexed by chunk number (1 to FIccCount); FIccPresent tells a chunk met empty from none.
    std::array<std::vector<uint8_t>, kMaxIccChunks + 1> FIccChunks;
    std::array<bool, kMaxIccChunks + 1> FIccPresent{};
};
