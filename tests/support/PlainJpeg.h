#pragma once
// libjpeg's own calls with nothing of ours in between: the reference the tests hold the game's
// decoder to, and the floor the benchmarks measure it against.

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>
// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

// One decompression of a JPEG file held in memory, step by step as libjpeg has it, with its
// default settings unless the caller changes Info() between ReadHeader and Start. A step answers
// false once libjpeg has failed the file, and so does every step after it; libjpeg's messages
// are not shown.
class TPlainJpeg {
  public:
    TPlainJpeg(const uint8_t* data, size_t size);
    explicit TPlainJpeg(const std::vector<uint8_t>& bytes)
        : TPlainJpeg(bytes.data(), bytes.size()) {}
    ~TPlainJpeg();
    TPlainJpeg(const TPlainJpeg&) = delete;
    TPlainJpeg& operator=(const TPlainJpeg&) = delete;

    jpeg_decompress_struct& Info() { return FInfo; }
    bool ReadHeader();
    bool Start();
    // The next count rows (fewer at the bottom of the picture) into rows, as many a call to
    // libjpeg as it gives.
    bool ReadRows(JSAMPROW* rows, JDIMENSION count);
    bool Finish();

  private:
    struct TErrors {
        jpeg_error_mgr Pub; // first, so that cinfo->err leads back here
        std::jmp_buf Jump;
    };
    [[noreturn]] static void ErrorExit(j_common_ptr cinfo);
    bool Fail();
    // One call into libjpeg, with the place it jumps back to on failure set in this frame.
    template <class TCall> bool Step(TCall call);

    jpeg_decompress_struct FInfo{};
    TErrors FErrors{};
    bool FFailed = false;
};

// Decodes a JPEG file with libjpeg alone, its default settings and one row buffer: what the
// decoder itself needs for the file. False when libjpeg fails it.
bool DecodeWithPlainLibjpeg(const std::vector<uint8_t>& bytes);
