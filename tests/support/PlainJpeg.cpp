/*
 * Drives libjpeg's decompression so that a fatal libjpeg error jumps back to the step that caused
 * it instead of ending the process, and the object is marked as failed. The constructor installs
 * the error handlers and the memory source. ReadHeader, Start, ReadRows and Finish each wrap one
 * libjpeg call in Step. DecodeWithPlainLibjpeg calls them in that order.
 */
#include "support/PlainJpeg.h"

namespace {

void Silent(j_common_ptr, int) {}

} // namespace

TPlainJpeg::TPlainJpeg(const uint8_t* data, size_t size) {
    FInfo.err = jpeg_std_error(&FErrors.Pub);
    FErrors.Pub.error_exit = ErrorExit;
    FErrors.Pub.emit_message = Silent;
    // This catches a failure inside jpeg_create_decompress. After it, Fail sets FFailed, so every
    // later step answers false.
    if (setjmp(FErrors.Jump)) {
        Fail();
        return;
    }
    jpeg_create_decompress(&FInfo);
    jpeg_mem_src(&FInfo, data, static_cast<unsigned long>(size));
}

TPlainJpeg::~TPlainJpeg() {
    jpeg_destroy_decompress(&FInfo);
}

void TPlainJpeg::ErrorExit(j_common_ptr cinfo) {
    // The cast holds because Pub is the first member of TErrors, and it is what cinfo->err was
    // pointed at.
    std::longjmp(reinterpret_cast<TErrors*>(cinfo->err)->Jump, 1);
}

bool TPlainJpeg::Fail() {
    FFailed = true;
    return false;
}

// Neither this frame nor the call's holds anything that needs destroying, so the jump back
// skips no destructor.
template <class TCall> bool TPlainJpeg::Step(TCall call) {
    if (FFailed)
        return false;
    // setjmp runs in Step's own frame, which stays alive while call() runs, so ErrorExit's longjmp
    // lands in a frame that still exists.
    if (setjmp(FErrors.Jump))
        return Fail();
    call();
    return true;
}

bool TPlainJpeg::ReadHeader() {
    return Step([this] { jpeg_read_header(&FInfo, TRUE); });
}

bool TPlainJpeg::Start() {
    return Step([this] { jpeg_start_decompress(&FInfo); });
}

bool TPlainJpeg::ReadRows(JSAMPROW* rows, JDIMENSION count) {
    return Step([this, rows, count] {
        // jpeg_read_scanlines may return fewer rows than asked, so the loop repeats. It stops
        // early at the last scanline of the picture.
        for (JDIMENSION done = 0; done < count && FInfo.output_scanline < FInfo.output_height;)
            done += jpeg_read_scanlines(&FInfo, rows + done, count - done);
    });
}

bool TPlainJpeg::Finish() {
    return Step([this] { jpeg_finish_decompress(&FInfo); });
}

bool DecodeWithPlainLibjpeg(const std::vector<uint8_t>& bytes) {
    TPlainJpeg jpeg(bytes);
    if (!jpeg.ReadHeader() || !jpeg.Start())
        return false;
    const jpeg_decompress_struct& info = jpeg.Info();
    std::vector<JSAMPLE> row(size_t(info.output_width) * size_t(info.output_components));
    JSAMPROW rowPointer = row.data();
    // Reads one row at a time into the same buffer, which holds output_width × output_components
    // samples, until every scanline has been read.
    while (info.output_scanline < info.output_height)
        if (!jpeg.ReadRows(&rowPointer, 1))
            return false;
    return jpeg.Finish();
}
