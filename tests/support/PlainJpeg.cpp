#include "support/PlainJpeg.h"

namespace {

void Silent(j_common_ptr, int) {}

} // namespace

// Each step sets the place libjpeg jumps back to on failure in its own frame, which holds
// nothing that needs destroying.

TPlainJpeg::TPlainJpeg(const uint8_t* data, size_t size) {
    FInfo.err = jpeg_std_error(&FErrors.Pub);
    FErrors.Pub.error_exit = ErrorExit;
    FErrors.Pub.emit_message = Silent;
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
    std::longjmp(reinterpret_cast<TErrors*>(cinfo->err)->Jump, 1);
}

bool TPlainJpeg::Fail() {
    FFailed = true;
    return false;
}

bool TPlainJpeg::ReadHeader() {
    if (FFailed)
        return false;
    if (setjmp(FErrors.Jump))
        return Fail();
    jpeg_read_header(&FInfo, TRUE);
    return true;
}

bool TPlainJpeg::Start() {
    if (FFailed)
        return false;
    if (setjmp(FErrors.Jump))
        return Fail();
    jpeg_start_decompress(&FInfo);
    return true;
}

bool TPlainJpeg::ReadRows(JSAMPROW* rows, JDIMENSION count) {
    if (FFailed)
        return false;
    if (setjmp(FErrors.Jump))
        return Fail();
    for (JDIMENSION done = 0; done < count && FInfo.output_scanline < FInfo.output_height;)
        done += jpeg_read_scanlines(&FInfo, rows + done, count - done);
    return true;
}

bool TPlainJpeg::Finish() {
    if (FFailed)
        return false;
    if (setjmp(FErrors.Jump))
        return Fail();
    jpeg_finish_decompress(&FInfo);
    return true;
}

bool DecodeWithPlainLibjpeg(const std::vector<uint8_t>& bytes) {
    TPlainJpeg jpeg(bytes);
    if (!jpeg.ReadHeader() || !jpeg.Start())
        return false;
    const jpeg_decompress_struct& info = jpeg.Info();
    std::vector<JSAMPLE> row(size_t(info.output_width) * size_t(info.output_components));
    JSAMPROW rowPointer = row.data();
    while (info.output_scanline < info.output_height)
        if (!jpeg.ReadRows(&rowPointer, 1))
            return false;
    return jpeg.Finish();
}
