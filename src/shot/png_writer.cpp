#include "shot/png_writer.h"

#include "shot/output_file.h"

#include <png.h>

#include <cstring>

bool encodePng(int width, int height, const unsigned char* rgb, std::vector<unsigned char>& png,
               std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    png.resize(PNG_IMAGE_PNG_SIZE_MAX(image));
    png_alloc_size_t size = png.size();
    // Encoded in memory and written by ourselves, which keeps the system's reason for a
    // failed write (a full disk is ENOSPC) that libpng's stdio output turns into
    // "Write Error".
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgb, 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    png.resize(size);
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
