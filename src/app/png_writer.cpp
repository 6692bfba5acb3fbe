/*
 * Encodes packed RGB pixels into a ".part" file beside the target and renames it only after
 * encoding, flushing and closing have all succeeded, so a failure leaves an earlier file at the
 * path as it was.
 */
#include "app/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

bool writePng(const std::string& path, int width, int height, const unsigned char* rgb,
              std::string& error) {
    const std::string partial = path + ".part";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (!file) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // A row stride of 0 tells libpng the rows are packed, top row first: 3072 bytes each at width
    // 1024.
    const bool encoded = png_image_write_to_stdio(&image, file, 0, rgb, 0, nullptr) != 0;
    const std::string encoderMessage = image.message;
    png_image_free(&image);
    // A full disk may show only when the last buffered bytes go out.
    const bool flushed = std::fflush(file) == 0 && !std::ferror(file);
    // Saved because fclose may overwrite errno before the message is built.
    const int flushError = errno;
    const bool closed = std::fclose(file) == 0;
    if (encoded && flushed && closed && std::rename(partial.c_str(), path.c_str()) == 0)
        return true;
    error = "cannot write " + path + ": " +
            (!encoded && !encoderMessage.empty() ? encoderMessage
                                                 : std::strerror(flushed ? errno : flushError));
    std::remove(partial.c_str());
    return false;
}
