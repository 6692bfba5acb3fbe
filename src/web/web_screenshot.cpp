// F12 on the page: the frame, overlay included, as a PNG the browser downloads.
#include "shot/screenshot.h"

#include "app/frame_shot.h"
#include "app/render_sizes.h"

#include <emscripten.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

#include <cstdio>
#include <ctime>
#include <string>

namespace {

// The PNG encoder's write callback: `context` is the string that saveScreenshot passes along, and
// appending keeps the bytes in order however many pieces they come in.
void appendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
}

} // namespace

std::string saveScreenshot() {
    const std::vector<unsigned char> pixels = readFrame();
    // Has to outlive the script block below, which reads these bytes from the heap by address; its
    // slice() copies them, so the string can go on return.
    std::string png;
    // Three bytes a pixel and rows without padding, hence the stride of width x 3; zero means
    // failure.
    if (!stbi_write_png_to_func(appendBytes, &png, kWindowWidth, kWindowHeight, 3, pixels.data(),
                                kWindowWidth * 3)) {
        const std::string line = "Screenshot NOT saved: the PNG could not be made";
        std::printf("%s\n", line.c_str());
        return line;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The name takes 27 characters and its terminator; two shots within one second get the same
    // name.
    char name[48];
    std::strftime(name, sizeof name, "quorvel-%Y%m%d-%H%M%S.png", &local);
    // clang-format off
    EM_ASM({
        const link = document.createElement("a");
        link.href = URL.createObjectURL(new Blob([HEAPU8.slice($0, $0 + $1)], {type: "image/png"}));
        link.download = UTF8ToString($2);
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
    }, png.data(), int(png.size()), name);
    // clang-format on
    const std::string line = std::string("Screenshot downloaded: ") + name;
    std::printf("%s\n", line.c_str());
    return line;
}
