#include "shot/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// Writes all of `bytes` to a new file at `path`; false with errno set by the call that
// failed. Writing ourselves keeps the system's reason (a full disk is ENOSPC), which
// libpng's own stdio output would turn into "Write Error".
bool writeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const unsigned char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            const int error = errno;
            close(fd);
            errno = error;
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    // A file system that defers its writes may report a full disk only here.
    return close(fd) == 0;
}

} // namespace

bool writePng(const std::string& path, int width, int height, const unsigned char* rgb,
              std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> encoded(PNG_IMAGE_PNG_SIZE_MAX(image));
    png_alloc_size_t size = encoded.size();
    if (!png_image_write_to_memory(&image, encoded.data(), &size, 0, rgb, 0, nullptr)) {
        error = "cannot write " + path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    encoded.resize(size);

    const std::string partial = path + ".part";
    if (writeFile(partial, encoded) && std::rename(partial.c_str(), path.c_str()) == 0) return true;
    error = "cannot write " + path + ": " + std::strerror(errno);
    std::remove(partial.c_str());
    return false;
}
