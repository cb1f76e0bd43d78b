#include "pictures/JpegReader.h"

#include "core/QdrError.h"
#include "pictures/ColorProfile.h"
#include "pictures/ExifColorSpace.h"
#include "pictures/ExifOrientation.h"
#include "pictures/JpegSegments.h"
#include "pictures/UprightRows.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>
// jpeglib.h needs FILE and size_t declared before it, and jerror.h needs jpeglib.h.
#include <jpeglib.h>

#include <jerror.h>

namespace {

// The decoder is fed the file in blocks of this size.
constexpr size_t kSourceBlockSize = 4096;
// A read at a reduced size gives the decoder all the rest of the file at once: libjpeg-turbo
// takes its fast way through the coded data only while it holds enough bytes for a whole unit
// of blocks (up to 5,120), which blocks of 4096 bytes mostly do not.
constexpr size_t kReducedReadBlockSize = SIZE_MAX;
// Colours asked of the quantiser, leaving room for the system colours of a 256-colour palette.
constexpr int kQuantizedColors = 236;

// Handed to the decoder in place of the missing rest of a file that ends early, so that it
// finishes the picture with what it has.
const JOCTET kFakeEndOfImage[2] = {0xFF, JPEG_EOI};

// libjpeg reports fatal errors through error_exit, which must not return. It jumps back to the
// C++ frame that made the call (TJpegDecompressor::Guard), and only there does the error become an
// exception: an exception must never unwind through libjpeg's C frames.
struct TErrorManager {
    jpeg_error_mgr Pub; // first, so that cinfo->err leads back here
    std::jmp_buf Jump;
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<TErrorManager*>(cinfo->err)->Jump, 1);
}

// Warnings and trace messages are ignored: a damaged file still gives whatever picture the
// decoder can make of it.
void EmitMessage(j_common_ptr, int) {}
void OutputMessage(j_common_ptr) {}

// Reads the file held in memory. Blocks point straight into the caller's buffer. Not libjpeg's
// jpeg_mem_src, which hands over the whole file at once: the file is given in blocks of 4096
// bytes, and a skip past its end stops there instead of walking the end-of-image marker over it.
struct TMemorySource {
    jpeg_source_mgr Pub; // first, so that cinfo->src leads back here
    const uint8_t* Data;
    size_t Size;
    size_t Position; // first byte not yet handed to the decoder
    bool StartOfFile;
    size_t BlockSize;
};

TMemorySource& SourceOf(j_decompress_ptr cinfo) {
    return *reinterpret_cast<TMemorySource*>(cinfo->src);
}

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

boolean FillInputBuffer(j_decompress_ptr cinfo) {
    TMemorySource& src = SourceOf(cinfo);
    if (src.Position >= src.Size) {
        if (src.StartOfFile)
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src.Pub.next_input_byte = kFakeEndOfImage;
        src.Pub.bytes_in_buffer = sizeof(kFakeEndOfImage);
        return TRUE;
    }
    const size_t count = std::min(src.BlockSize, src.Size - src.Position);
    src.Pub.next_input_byte = src.Data + src.Position;
    src.Pub.bytes_in_buffer = count;
    src.Position += count;
    src.StartOfFile = false;
    return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long numBytes) {
    if (numBytes <= 0)
        return;
    TMemorySource& src = SourceOf(cinfo);
    const size_t skip = size_t(numBytes);
    if (skip <= src.Pub.bytes_in_buffer) {
        src.Pub.next_input_byte += skip;
        src.Pub.bytes_in_buffer -= skip;
        return;
    }
    // The skip leaves the current block: step over the rest in the file itself, stopping at its
    // end. The next read then fetches a new block (or the end-of-image marker).
    const size_t beyondBlock = skip - src.Pub.bytes_in_buffer;
    src.Position += std::min(beyondBlock, src.Size - std::min(src.Position, src.Size));
    src.Pub.next_input_byte += src.Pub.bytes_in_buffer;
    src.Pub.bytes_in_buffer = 0;
}

[[noreturn]] void ThrowJpegError(int installedCode) {
    throw EQdrError("JPEG error #" + std::to_string(JpegMessageCode61(installedCode)));
}

// One decompressor with its error manager and source; destroyed with everything libjpeg
// allocated for it on every way out.
class TJpegDecompressor {
  public:
    TJpegDecompressor(const uint8_t* data, size_t size, size_t blockSize) {
        FInfo.err = jpeg_std_error(&FErrors.Pub);
        FErrors.Pub.error_exit = ErrorExit;
        FErrors.Pub.emit_message = EmitMessage;
        FErrors.Pub.output_message = OutputMessage;
        FSource.Pub.init_source = InitSource;
        FSource.Pub.fill_input_buffer = FillInputBuffer;
        FSource.Pub.skip_input_data = SkipInputData;
        FSource.Pub.resync_to_restart = jpeg_resync_to_restart;
        FSource.Pub.term_source = TermSource;
        FSource.Data = data;
        FSource.Size = size;
        FSource.StartOfFile = true;
        FSource.BlockSize = blockSize;
    }
    // Also right after a failed creation: the structure starts zeroed, so there is then nothing
    // or only the memory manager to free.
    ~TJpegDecompressor() { jpeg_destroy_decompress(&FInfo); }
    TJpegDecompressor(const TJpegDecompressor&) = delete;
    TJpegDecompressor& operator=(const TJpegDecompressor&) = delete;

    void Create() {
        Guard([this] { jpeg_create_decompress(&FInfo); });
        FInfo.src = &FSource.Pub;
    }

    jpeg_decompress_struct& Info() { return FInfo; }

    // Runs libjpeg calls; a fatal error of the library leaves as EQdrError. longjmp skips the
    // frame of fn, so fn keeps no local that needs destroying.
    template <typename Fn> void Guard(Fn fn) {
        if (setjmp(FErrors.Jump) != 0)
            ThrowJpegError(FErrors.Pub.msg_code);
        fn();
    }

  private:
    jpeg_decompress_struct FInfo{};
    TErrorManager FErrors{};
    TMemorySource FSource{};
};

// Four-component rows as 24-bit blue, green, red, as libjpeg's own tools show them: the
// components count as inverted (0 is full ink, the way Adobe's programs store them) whether or
// not the file carries Adobe's marker, since files without it are stored that way too, and each
// channel is rounded to the nearest value.
void CmykToBgr(const JSAMPLE* cmyk, uint8_t* bgr, size_t width) {
    for (size_t x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        const unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        bgr[0] = uint8_t((y * k + 127) / 255);
        bgr[1] = uint8_t((m * k + 127) / 255);
        bgr[2] = uint8_t((c * k + 127) / 255);
    }
}

// What the game makes of a file's colour space.
enum class TJpegKind {
    Gray,  // one component: quantised to gray levels
    Color, // YCbCr or RGB: libjpeg converts to blue-green-red
    Cmyk,  // CMYK or YCCK: libjpeg gives CMYK, converted here
    Other, // any other number of components: no colour the game can show
};

TJpegKind KindOf(J_COLOR_SPACE space) {
    switch (space) {
    case JCS_GRAYSCALE:
        return TJpegKind::Gray;
    case JCS_YCbCr:
    case JCS_RGB:
        return TJpegKind::Color;
    case JCS_CMYK:
    case JCS_YCCK:
        return TJpegKind::Cmyk;
    default:
        return TJpegKind::Other;
    }
}

std::string RefusalOfComponents(int components) {
    return "число цветовых компонентов " + std::to_string(components) +
           ", а игра показывает картинки из 1 (серые), 3 (цветные) или 4 (CMYK) компонентов";
}

// The reduced size wanted asks for: libjpeg's inverse DCT scaled by 1/8, 1/4 or 1/2, a low-pass
// of its own, so that what is left of the shrink works on fewer pixels.
void ChooseReducedSize(TJpegDecompressor& decoder, TOrientation orientation,
                       const TJpegWantedSize& wanted) {
    jpeg_decompress_struct& info = decoder.Info();
    int width = 0, height = 0;
    UprightSize(orientation, int(info.output_width), int(info.output_height), width, height);
    const int eighths = wanted(width, height);
    if (eighths != 1 && eighths != 2 && eighths != 4)
        return;
    info.scale_num = unsigned(eighths);
    info.scale_denom = 8;
    decoder.Guard([&info] { jpeg_calc_output_dimensions(&info); });
}

} // namespace

void ReadJpeg(const uint8_t* data, size_t size, TDecodedPicture& dib, bool quantizeAll,
              const TJpegWantedSize& wanted, TDecodedRows* rowsTold) {
    TJpegDecompressor decoder(data, size, wanted ? kReducedReadBlockSize : kSourceBlockSize);
    decoder.Create();
    jpeg_decompress_struct& info = decoder.Info();
    // Of the Exif (APP1) and ICC profile (APP2) segments only what says how to show the pixels
    // is kept, as the segments are read; every other segment is skipped.
    TJpegSegments segments;
    decoder.Guard([&info, &segments] {
        segments.KeepFrom(info);
        jpeg_read_header(&info, TRUE);
    });

    const std::vector<uint8_t>& exif = segments.Exif();
    const TOrientation orientation = ExifOrientation(exif.data(), exif.size());

    // The output is asked for only where libjpeg can convert the file's colour space; any other
    // file keeps the library's defaults, so that a fault in its data is what gets reported.
    const TJpegKind kind = KindOf(info.jpeg_color_space);
    // Rows of a colour picture that is turned are gathered four bytes a pixel, as libjpeg can
    // give them, which is faster to turn.
    const bool wideBand = SwapsSides(orientation) && kind == TJpegKind::Color && !quantizeAll;
    if (kind == TJpegKind::Gray || (quantizeAll && kind == TJpegKind::Color)) {
        // The quantiser's colour table holds red, green, blue; it is reordered below.
        if (kind == TJpegKind::Color)
            info.out_color_space = JCS_RGB;
        info.quantize_colors = TRUE;
        info.desired_number_of_colors = kQuantizedColors;
    } else if (kind == TJpegKind::Cmyk) {
        // libjpeg delivers four-component files only as CMYK; they are converted row by row.
        // Its quantisers take no CMYK, so such a file stays at 24 bits even on a low-colour
        // display.
        info.out_color_space = JCS_CMYK;
    } else if (kind == TJpegKind::Color) {
        // Rows come out in the image's own order and go straight into its rows.
        info.out_color_space = wideBand ? JCS_EXT_BGRX : JCS_EXT_BGR;
    }
    const bool quantized = info.quantize_colors;

    // A picture the game refuses to hold costs nothing: the refusal comes before the decoder sets
    // up its buffers.
    decoder.Guard([&info] { jpeg_calc_output_dimensions(&info); });
    const std::string refusal = PictureSizeRefusal(info.output_width, info.output_height);
    if (!refusal.empty())
        throw EPictureTooLarge(refusal);
    if (wanted && kind != TJpegKind::Other)
        ChooseReducedSize(decoder, orientation, wanted);

    // The picture is allocated only once the decoder has started: a file whose tables or scans
    // fail it then costs no more than the decoder itself. Its pages are taken as they are
    // written. An exception from here on still destroys the decoder.
    decoder.Guard([&info] { jpeg_start_decompress(&info); });

    if (kind == TJpegKind::Other) {
        // Decoded to the end all the same, so that a fault in the data is reported as such.
        std::vector<JSAMPLE> scratch(size_t(info.output_width) * size_t(info.output_components));
        decoder.Guard([&] {
            JSAMPROW row = scratch.data();
            while (info.output_scanline < info.output_height)
                jpeg_read_scanlines(&info, &row, 1);
            jpeg_finish_decompress(&info);
        });
        throw EPictureRefused(RefusalOfComponents(info.num_components));
    }

    // The colour profile, joined from its chunks; one that is damaged, does not match the file's
    // colours or describes sRGB gives no conversion. A file without a single profile chunk may
    // still be stated to be Adobe RGB by its Exif data, as cameras do; an embedded profile, even a
    // damaged one, always wins over that. Gray levels and quantised colours are converted in their
    // colour table, four-component rows as they are decoded, and the pixels of a colour picture
    // once it is fitted to be shown.
    const TProfilePixels pixels = kind == TJpegKind::Gray   ? TProfilePixels::Gray
                                  : kind == TJpegKind::Cmyk ? TProfilePixels::InvertedCmyk
                                                            : TProfilePixels::Bgr;
    std::shared_ptr<const TColorConversion> conversion;
    const std::vector<uint8_t> icc = segments.IccProfile();
    if (!icc.empty())
        conversion = TColorConversion::FromIcc(icc.data(), icc.size(), pixels);
    else if (!segments.HasIccChunks() && ExifSaysAdobeRgb(exif.data(), exif.size()))
        conversion = TColorConversion::AdobeRgb(pixels);

    // The rows land in their upright places as they are decoded.
    const int storedWidth = int(info.output_width), storedHeight = int(info.output_height);
    int width = 0, height = 0;
    UprightSize(orientation, storedWidth, storedHeight, width, height);
    TDecodedPicture picture;
    picture.SetSize(width, height, quantized ? 8 : 24);
    TUprightRows upright(picture, orientation, storedWidth, storedHeight, wideBand);
    const bool cmyk = kind == TJpegKind::Cmyk;
    // Rows told as they come; the end is told before the picture goes, whatever happens.
    struct TTellRows {
        TDecodedRows* Rows;
        bool Complete = false;
        ~TTellRows() {
            if (Rows)
                Rows->End(Complete);
        }
    } tell{orientation == TOrientation::Upright && !quantized && picture.Bpp() == 24 ? rowsTold
                                                                                     : nullptr};
    if (tell.Rows)
        tell.Rows->Begin(picture);
    std::vector<JSAMPLE> cmykRow(cmyk ? size_t(storedWidth) * 4 : 0);
    const TColorConversion* rowConversion = cmyk ? conversion.get() : nullptr;
    // Rows are asked for one at a time. A read at a reduced size asks for rows written straight
    // into their places as many at a time as the decoder makes at once (two for a picture with
    // halved chroma rows), which spares it copying one of each pair through a row of its own.
    const int group = cmyk || !wanted ? 1 : std::max(1, std::min(info.rec_outbuf_height, 4));
    decoder.Guard([&] {
        while (info.output_scanline < info.output_height) {
            const int y = int(info.output_scanline);
            uint8_t* target = upright.Row(y);
            JSAMPROW rows[4] = {cmyk ? cmykRow.data() : target};
            const int count = std::min({group, upright.FreeRows(y), storedHeight - y});
            for (int k = 1; k < count; ++k)
                rows[k] = upright.Row(y + k);
            const JDIMENSION read = jpeg_read_scanlines(&info, rows, JDIMENSION(count));
            if (rowConversion)
                rowConversion->Convert(cmykRow.data(), target, size_t(storedWidth));
            else if (cmyk)
                CmykToBgr(cmykRow.data(), target, info.output_width);
            upright.RowsWritten(y + int(read));
            if (tell.Rows)
                tell.Rows->RowsDone(y + int(read));
        }
    });

    if (quantized) {
        // The table lives in the decoder's memory until finish_decompress: copy it first.
        // SetSize left every entry black, so entries past the quantiser's stay black.
        std::vector<TRGBQuad>& colors = picture.Colors();
        const int count = std::min(info.actual_number_of_colors, int(colors.size()));
        for (int i = 0; i < count; ++i) {
            TRGBQuad& q = colors[size_t(i)];
            if (info.out_color_components == 1) {
                q.Blue = q.Green = q.Red = info.colormap[0][i];
            } else {
                q.Red = info.colormap[0][i];
                q.Green = info.colormap[1][i];
                q.Blue = info.colormap[2][i];
            }
        }
        if (conversion)
            conversion->ConvertTable(colors);
    } else if (conversion && !cmyk) {
        picture.SetPendingColors(conversion);
    }
    decoder.Guard([&info] { jpeg_finish_decompress(&info); });
    dib.Swap(picture);
    tell.Complete = true;
}
