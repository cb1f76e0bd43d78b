/*
 * Compresses a TFastDIB to JPEG bytes with libjpeg, and builds APP segments or splices them into
 * existing JPEG files. TJpegCompressor owns the libjpeg state: its error manager turns fatal
 * errors into exceptions through setjmp and longjmp, and its destination manager grows the
 * caller's vector in 64 KiB blocks. EncodeJpeg sets the parameters, starts compression and writes
 * the Exif and ICC markers. It then feeds rows, first converting them to gray, inverted CMYK or
 * other components when asked. InsertJpegSegments places prepared segments behind the first two
 * bytes, using a single allocation.
 */
#include "writers/PictureWriters.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <iterator>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>
// jpeglib.h needs FILE and size_t declared before it, and jerror.h needs jpeglib.h.
#include <jpeglib.h>

#include <jerror.h>

namespace {

// Fatal errors of the compressor jump back to TJpegCompressor::Guard, where they become
// exceptions; nothing is thrown through libjpeg's C frames.
struct TErrorManager {
    jpeg_error_mgr Pub; // first, so that cinfo->err leads back here
    std::jmp_buf Jump;
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<TErrorManager*>(cinfo->err)->Jump, 1);
}

// Warnings and trace messages are dropped instead of being printed.
void OutputMessage(j_common_ptr) {}

// The compressed file grows in a vector owned by the caller, so nothing is left to free by hand
// when compression fails half-way.
constexpr size_t kDestinationBlockSize = 65536;

struct TVectorDestination {
    jpeg_destination_mgr Pub; // first, so that cinfo->dest leads back here
    std::vector<uint8_t>* Bytes;
};

TVectorDestination& DestinationOf(j_compress_ptr cinfo) {
    return *reinterpret_cast<TVectorDestination*>(cinfo->dest);
}

// Makes room for one more block behind the bytes written so far; false when there is no memory.
bool GrowDestination(TVectorDestination& dest, size_t used) {
    try {
        // resize may move the buffer, so libjpeg's write pointer is rebuilt from data() after
        // every growth.
        dest.Bytes->resize(used + kDestinationBlockSize);
    } catch (const std::bad_alloc&) {
        return false;
    }
    dest.Pub.next_output_byte = dest.Bytes->data() + used;
    dest.Pub.free_in_buffer = kDestinationBlockSize;
    return true;
}

void InitDestination(j_compress_ptr cinfo) {
    if (!GrowDestination(DestinationOf(cinfo), 0))
        ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
}

boolean EmptyOutputBuffer(j_compress_ptr cinfo) {
    // libjpeg calls this with the whole buffer full, whatever free_in_buffer says.
    TVectorDestination& dest = DestinationOf(cinfo);
    // Because the buffer is full, its size equals the count of bytes written so far, and the next
    // block starts there.
    if (!GrowDestination(dest, dest.Bytes->size()))
        ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
    return TRUE;
}

void TermDestination(j_compress_ptr cinfo) {
    TVectorDestination& dest = DestinationOf(cinfo);
    // Drops the unwritten tail of the last block. With 1000 bytes written into a 65536-byte block,
    // free_in_buffer is 64536 and the vector ends at 1000.
    dest.Bytes->resize(dest.Bytes->size() - dest.Pub.free_in_buffer);
}

class TJpegCompressor {
  public:
    explicit TJpegCompressor(std::vector<uint8_t>& bytes) {
        // The error manager must be in place before jpeg_create_compress, which reports its own
        // failures through it.
        FInfo.err = jpeg_std_error(&FErrors.Pub);
        FErrors.Pub.error_exit = ErrorExit;
        FErrors.Pub.output_message = OutputMessage;
        FDestination.Pub.init_destination = InitDestination;
        FDestination.Pub.empty_output_buffer = EmptyOutputBuffer;
        FDestination.Pub.term_destination = TermDestination;
        FDestination.Bytes = &bytes;
    }
    ~TJpegCompressor() { jpeg_destroy_compress(&FInfo); }
    TJpegCompressor(const TJpegCompressor&) = delete;
    TJpegCompressor& operator=(const TJpegCompressor&) = delete;

    void Create() {
        Guard([this] { jpeg_create_compress(&FInfo); });
        // dest is set only after creation, because jpeg_create_compress clears the struct except
        // for its error manager.
        FInfo.dest = &FDestination.Pub;
    }

    jpeg_compress_struct& Info() { return FInfo; }

    // longjmp skips the frame of fn, so fn keeps no local that needs destroying.
    template <typename Fn> void Guard(Fn fn) {
        // setjmp is armed again on each call, so a failure jumps back to the Guard that ran the
        // failing function, and the exception is thrown from this C++ frame.
        if (setjmp(FErrors.Jump) != 0) {
            char text[JMSG_LENGTH_MAX];
            (*FErrors.Pub.format_message)(reinterpret_cast<j_common_ptr>(&FInfo), text);
            throw std::runtime_error(std::string("JPEG compression failed: ") + text);
        }
        fn();
    }

  private:
    jpeg_compress_struct FInfo{};
    TErrorManager FErrors{};
    TVectorDestination FDestination{};
};

uint8_t Luminance(const uint8_t* bgr) {
    // Luma uses the weights 0.299, 0.587 and 0.114, written in thousandths, and is rounded: white
    // gives (1000 * 255 + 500) / 1000 = 255.
    return uint8_t((114 * bgr[0] + 587 * bgr[1] + 299 * bgr[2] + 500) / 1000);
}

// Inverted CMYK as Adobe's programs write it: K' = 255 - K is the brightest channel and each
// colour component scaled up by it, so that C' * K' / 255 gives red back.
void BgrToInvertedCmyk(const uint8_t* bgr, uint8_t* cmyk) {
    const unsigned b = bgr[0], g = bgr[1], r = bgr[2];
    // Example: B, G, R of 0, 64, 128 give k = 128, C' = (128 * 255 + 64) / 128 = 255, M' = 128, Y'
    // = 0 and K' = 128. Then 255 * 128 / 255 = 128 gives red back.
    const unsigned k = std::max({r, g, b});
    // Black would divide by zero, so it becomes all four bytes 0, which is full black in inverted
    // CMYK.
    if (k == 0) {
        cmyk[0] = cmyk[1] = cmyk[2] = cmyk[3] = 0;
        return;
    }
    cmyk[0] = uint8_t((r * 255 + k / 2) / k);
    cmyk[1] = uint8_t((g * 255 + k / 2) / k);
    cmyk[2] = uint8_t((b * 255 + k / 2) / k);
    cmyk[3] = uint8_t(k);
}

} // namespace

std::vector<uint8_t> EncodeJpeg(const TFastDIB& dib, const TJpegWriteOptions& options) {
    if (dib.Bpp() != 24 && dib.Bpp() != 32)
        throw std::invalid_argument("EncodeJpeg needs an image of 24 or 32 bits per pixel");
    const int pixelBytes = dib.Bpp() / 8;
    const bool other = options.OtherComponents != 0;
    // OtherComponents wins over Cmyk, and Cmyk wins over Grayscale, here, in in_color_space and in
    // the row conversion alike.
    const int components = other               ? options.OtherComponents
                           : options.Cmyk      ? 4
                           : options.Grayscale ? 1
                                               : 3;
    const bool convert = options.Grayscale || options.Cmyk || other;

    std::vector<uint8_t> bytes;
    TJpegCompressor compressor(bytes);
    compressor.Create();
    jpeg_compress_struct& info = compressor.Info();
    info.image_width = JDIMENSION(dib.Width());
    info.image_height = JDIMENSION(dib.Height());
    // Unconverted rows go to libjpeg in the image's own layout of three or four bytes a pixel;
    // with four, the BGRX layout skips the fourth byte.
    info.input_components = convert ? components : pixelBytes;
    info.in_color_space = other               ? JCS_UNKNOWN
                          : options.Cmyk      ? JCS_CMYK
                          : options.Grayscale ? JCS_GRAYSCALE
                          : pixelBytes == 4   ? JCS_EXT_BGRX
                                              : JCS_EXT_BGR;
    compressor.Guard([&info, &options, other] {
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, options.Quality, TRUE);
        if (options.Cmyk) {
            jpeg_set_colorspace(&info, options.Ycck ? JCS_YCCK : JCS_CMYK);
            info.write_Adobe_marker = TRUE;
        }
        if (!options.Subsample420 && !options.Grayscale && !options.Cmyk && !other) {
            // The defaults sample luma 2 x 2 against 1 x 1 chroma; making luma 1 x 1 as well gives
            // 4:4:4.
            info.comp_info[0].h_samp_factor = 1;
            info.comp_info[0].v_samp_factor = 1;
        }
        // Called after the colour space is fixed, because the progression script depends on the
        // components being coded.
        if (options.Progressive)
            jpeg_simple_progression(&info);
        jpeg_start_compress(&info, TRUE);
    });
    // Markers must be written between jpeg_start_compress and the first scanline, so these
    // segments follow the headers that start_compress wrote.
    if (options.ExifOrientation != 0) {
        const std::vector<uint8_t> exif =
            ExifSegment(options.ExifOrientation, options.ExifBigEndian);
        compressor.Guard([&info, &exif] {
            jpeg_write_marker(&info, JPEG_APP0 + 1, exif.data(), unsigned(exif.size()));
        });
    }
    // A chunk count below 1 still writes the profile, as one chunk.
    const int chunks = std::max(1, options.IccChunks);
    const size_t profileSize = options.IccProfile.size();
    for (int i = 0; i < chunks && profileSize > 0; ++i) {
        // The profile is split by integer division into nearly equal slices: 10 bytes in 3 chunks
        // give 0-3, 3-6 and 6-10.
        const size_t from = profileSize * size_t(i) / size_t(chunks);
        const size_t to = profileSize * size_t(i + 1) / size_t(chunks);
        const std::vector<uint8_t> segment =
            IccSegment(i + 1, chunks,
                       std::vector<uint8_t>(options.IccProfile.begin() + long(from),
                                            options.IccProfile.begin() + long(to)));
        compressor.Guard([&info, &segment] {
            jpeg_write_marker(&info, JPEG_APP0 + 2, segment.data(), unsigned(segment.size()));
        });
    }

    // Gray and CMYK rows are converted first; colour rows go to the compressor as they are.
    std::vector<uint8_t> converted(convert ? size_t(dib.Width()) * size_t(components) : 0);
    // One buffer serves every converted row, since jpeg_write_scanlines consumes a row before the
    // next pass overwrites it.
    for (int y = 0; y < dib.Height(); ++y) {
        const uint8_t* source = dib.Scanline(y);
        JSAMPROW row = const_cast<uint8_t*>(source); // read only by the compressor
        if (options.Grayscale) {
            for (int x = 0; x < dib.Width(); ++x)
                converted[size_t(x)] = Luminance(source + size_t(x) * pixelBytes);
            row = converted.data();
        } else if (options.Cmyk) {
            for (int x = 0; x < dib.Width(); ++x)
                BgrToInvertedCmyk(source + size_t(x) * pixelBytes, &converted[size_t(x) * 4]);
            row = converted.data();
        } else if (other) {
            // Component i copies byte i % 3 of the pixel, cycling through blue, green and red:
            // five components give B, G, R, B, G.
            for (int x = 0; x < dib.Width(); ++x)
                for (int i = 0; i < components; ++i)
                    converted[size_t(x) * size_t(components) + size_t(i)] =
                        source[size_t(x) * pixelBytes + size_t(i % 3)];
            row = converted.data();
        }
        compressor.Guard([&info, &row] { jpeg_write_scanlines(&info, &row, 1); });
    }
    compressor.Guard([&info] { jpeg_finish_compress(&info); });
    // bytes was declared before the compressor, so the compressor is destroyed first, and the
    // vector already holds only the trimmed output.
    return bytes;
}

std::vector<uint8_t> IccSegment(int number, int count, const std::vector<uint8_t>& part) {
    static const char kIccName[] = "ICC_PROFILE";
    // sizeof keeps the closing NUL, so the name takes 12 bytes; the chunk number and the count
    // follow, each cut to one byte.
    std::vector<uint8_t> out(kIccName, kIccName + sizeof kIccName);
    out.push_back(uint8_t(number));
    out.push_back(uint8_t(count));
    out.insert(out.end(), part.begin(), part.end());
    return out;
}

std::vector<uint8_t> InsertJpegSegment(const std::vector<uint8_t>& jpeg, uint8_t marker,
                                       const std::vector<uint8_t>& payload) {
    return InsertJpegSegments(jpeg, {TJpegSegment{marker, payload}});
}

std::vector<uint8_t> InsertJpegSegments(const std::vector<uint8_t>& jpeg,
                                        const std::vector<TJpegSegment>& segments) {
    if (jpeg.size() < 2)
        throw std::invalid_argument("InsertJpegSegments needs a JPEG file");
    size_t total = jpeg.size();
    for (const TJpegSegment& s : segments) {
        // The length field counts its own two bytes, so a payload holds at most 65533 bytes.
        if (s.Payload.size() + 2 > 0xFFFF)
            throw std::invalid_argument("InsertJpegSegments needs payloads that fit a segment");
        total += 4 + s.Payload.size();
    }
    std::vector<uint8_t> out(total);
    // The first two bytes are taken as the start-of-image marker; the new segments go between them
    // and the rest of the file.
    auto at = std::copy(jpeg.begin(), jpeg.begin() + 2, out.begin());
    for (const TJpegSegment& s : segments) {
        const size_t length = s.Payload.size() + 2;
        const uint8_t head[4] = {0xFF, s.Marker, uint8_t(length >> 8), uint8_t(length)};
        at = std::copy(std::begin(head), std::end(head), at);
        at = std::copy(s.Payload.begin(), s.Payload.end(), at);
    }
    std::copy(jpeg.begin() + 2, jpeg.end(), at);
    return out;
}

std::vector<TJpegSegment> PackingSegments(TSegmentPacking kind, int count) {
    static const uint8_t kMpf[] = {'M', 'P', 'F', 0};
    std::vector<TJpegSegment> segments;
    segments.reserve(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        switch (kind) {
        case TSegmentPacking::EmptyApp1:
            segments.push_back({0xE1, {}});
            break;
        case TSegmentPacking::App2NotIcc:
            segments.push_back({0xE2, std::vector<uint8_t>(std::begin(kMpf), std::end(kMpf))});
            break;
        case TSegmentPacking::IccChunks:
            // Chunk numbers run from 1 to 255 and then start over. Each chunk claims 255 chunks in
            // all and carries the single byte i mod 256.
            segments.push_back({0xE2, IccSegment(i % 255 + 1, 255, {uint8_t(i)})});
            break;
        }
    return segments;
}
