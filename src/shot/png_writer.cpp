#include "shot/png_writer.h"

#include "shot/output_file.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>

namespace {

// What the encoder's callbacks reach: the bytes written so far and libpng's reason for
// giving up.
struct Encoding {
    std::vector<unsigned char>* png;
    std::string error;
};

[[noreturn]] void stopEncoding(png_structp png, png_const_charp message) {
    static_cast<Encoding*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

void appendBytes(png_structp png, png_bytep data, size_t size) {
    auto* encoding = static_cast<Encoding*>(png_get_io_ptr(png));
    bool appended = true;
    try {
        encoding->png->insert(encoding->png->end(), data, data + size);
    } catch (const std::bad_alloc&) {
        appended = false;
    }
    // Out of the handler first: png_error jumps, and the exception must have ended.
    if (!appended) png_error(png, "out of memory");
}

void noFlush(png_structp) {}

} // namespace

bool encodePng(int width, int height, const unsigned char* rgb, std::vector<unsigned char>& png,
               std::string& error) {
    png.clear();
    Encoding encoding{&png, {}};
    png_structp writer =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &encoding, stopEncoding, ignoreWarning);
    png_infop info = writer ? png_create_info_struct(writer) : nullptr;
    if (!info) {
        png_destroy_write_struct(&writer, nullptr);
        error = "out of memory";
        return false;
    }
    // Where stopEncoding ends up; nothing between here and the end needs destroying but
    // the encoder itself.
    if (setjmp(png_jmpbuf(writer))) {
        png_destroy_write_struct(&writer, &info);
        error = encoding.error;
        return false;
    }
    // Encoded in memory and written by ourselves, which keeps the system's reason for a
    // failed write (a full disk is ENOSPC) that libpng's stdio output turns into
    // "Write Error".
    png_set_write_fn(writer, &encoding, appendBytes, noFlush);
    png_set_IHDR(writer, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Fast rather than small: every row from the one above it and a quick deflate write
    // a frame about four times as fast as libpng's defaults, in a file 6 to 32 % larger.
    png_set_filter(writer, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(writer, 2);
    png_write_info(writer, info);
    for (int row = 0; row < height; ++row)
        png_write_row(writer, rgb + size_t(row) * size_t(width) * 3);
    png_write_end(writer, info);
    png_destroy_write_struct(&writer, &info);
    return true;
}

bool writePng(const std::string& path, int width, int height, const unsigned char* rgb,
              std::string& error) {
    std::vector<unsigned char> png;
    std::string reason;
    if (!encodePng(width, height, rgb, png, reason)) {
        error = "cannot write " + path + ": " + reason;
        return false;
    }
    if (const int failure = writeWholeFile(path, png, WhenTaken::replace)) {
        error = "cannot write " + path + ": " + std::strerror(failure);
        return false;
    }
    return true;
}
