#include "gl/texture_loader.h"

#include "app/resources.h"
#include "gl/gl_api.h"
#include "support/gl_test_context.h"
#include "support/in_child.h"
#include "support/read_file.h"
#include "support/temporary_directory.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Generated images in a temporary directory, each a w x h gradient that differs in
// every channel and row, so a wrong channel order or row stride shows in the pixels.
class TextureFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        requireGlContext();
        ASSERT_FALSE(folder.path.empty());
    }

    // Rows are packed without padding, the layout the stb writers take. With three channels the
    // alpha is left out.
    static std::vector<unsigned char> gradient(int w, int h, int channels) {
        std::vector<unsigned char> pixels(size_t(w) * h * channels);
        size_t at = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // At x = 1, y = 2 this gives 50, 80, 171, 255. In the image 8 pixels wide red
                // reaches 10 + 40 * 7 = 290, which the cast wraps to 34. The file and the expected
                // pixels come from the same array, so the wrap does no harm to the comparison.
                int rgba[4] = {10 + 40 * x, 20 + 30 * y, 200 - 7 * x - 11 * y,
                               255 - 50 * ((x + y) % 3)};
                for (int c = 0; c < channels; ++c)
                    pixels[at++] = static_cast<unsigned char>(rgba[c]);
            }
        return pixels;
    }

    // The image as the GL holds it, read back as RGBA bytes.
    static std::vector<unsigned char> readBack(int32_t texture, int w, int h) {
        std::vector<unsigned char> pixels(size_t(w) * h * 4);
        // The texture stays bound afterwards.
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Asking for GL_RGBA makes the GL fill in an alpha of 255 for a texture that has none,
        // which is what withOpaqueAlpha() adds on the expected side.
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // 4 is the GL's initial value, put back so that later calls do not inherit the change.
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        return pixels;
    }

    static GLint level(GLenum parameter) {
        // If the GL rejects the query it writes nothing, and -1 then fails the comparison in the
        // caller.
        GLint value = -1;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, parameter, &value);
        return value;
    }

    // Loads `path`, keeping its output; checks the surface SDL_image makes of the file
    // first, so each case really takes the branch it is named after.
    LoadedTexture load(const std::string& path, int bytesPerPixel, bool redFirst) {
        SDL_Surface* surface = IMG_Load(path.c_str());
        EXPECT_NE(surface, nullptr);
        if (surface) {
            EXPECT_EQ(surface->format->BytesPerPixel, bytesPerPixel);
            if (bytesPerPixel >= 3) {
                EXPECT_EQ(surface->format->Rmask == 0xFF, redFirst);
            }
            SDL_FreeSurface(surface);
        }
        testing::internal::CaptureStdout();
        const LoadedTexture texture = loadTexture(path.c_str());
        std::fflush(stdout);
        output = testing::internal::GetCapturedStdout();
        return texture;
    }

    TemporaryDirectory folder{"texture"};
    // folder.path and "/".
    std::string dir = folder.path + "/";
    // What the latest load() captured, with the paths as they were printed.
    std::string output;
};

// Takes packed pixels of three bytes: 10, 20, 200 becomes 10, 20, 200, 255. The length must be a
// multiple of 3, or the last step would read past the end.
std::vector<unsigned char> withOpaqueAlpha(std::vector<unsigned char> rgb) {
    std::vector<unsigned char> rgba;
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgba.insert(rgba.end(), rgb.begin() + i, rgb.begin() + i + 3);
        rgba.push_back(255);
    }
    return rgba;
}

} // namespace

TEST_F(TextureFiles, TrueColourImagesUploadInTheirOwnChannelOrder) {
    struct Case {
        const char* file;
        int channels;
        bool redFirst;
        int w, h;
        const char* warnings;
    };
    const Case cases[] = {
        {"rgba.png", 4, true, 4, 2, ""},
        {"bgra.tga", 4, false, 2, 4, ""},
        {"rgb.png", 3, true, 4, 4, ""},
        {"bgr.bmp", 3, false, 8, 2, ""},
        // Rows of 9 bytes padded to 12 on both sides.
        {"odd.png", 3, true, 3, 5,
         "warning: @odd.png's width is not a power of 2\n"
         "warning: image.bmp's height is not a power of 2\n"},
        {"wide.bmp", 3, false, 6, 4, "warning: @wide.bmp's width is not a power of 2\n"},
        {"tall.tga", 4, false, 4, 6, "warning: image.bmp's height is not a power of 2\n"},
    };
    stbi_write_tga_with_rle = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string path = dir + c.file;
        std::vector<unsigned char> pixels = gradient(c.w, c.h, c.channels);
        std::string name = c.file;
        std::string kind = name.substr(name.size() - 3);
        int written = kind == "png" ? stbi_write_png(path.c_str(), c.w, c.h, c.channels,
                                                     pixels.data(), c.w * c.channels)
                      : kind == "tga"
                          ? stbi_write_tga(path.c_str(), c.w, c.h, c.channels, pixels.data())
                          : stbi_write_bmp(path.c_str(), c.w, c.h, c.channels, pixels.data());
        ASSERT_NE(written, 0);

        const LoadedTexture loaded = load(path, c.channels, c.redFirst);
        const int32_t texture = loaded.id;
        ASSERT_GT(texture, 0);
        for (size_t at; (at = output.find(dir)) != std::string::npos;)
            output.replace(at, dir.size(), "@");
        EXPECT_EQ(output, c.warnings);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(bound, texture) << "left bound";
        EXPECT_EQ(level(GL_TEXTURE_WIDTH), c.w);
        EXPECT_EQ(level(GL_TEXTURE_HEIGHT), c.h);
        GLint internal = level(GL_TEXTURE_INTERNAL_FORMAT);
        EXPECT_TRUE(internal == c.channels || internal == (c.channels == 4 ? GL_RGBA : GL_RGB))
            << internal;
        // The drawing takes the texture's opacity from the load, not from the GL.
        EXPECT_EQ(loaded.opaque, level(GL_TEXTURE_ALPHA_SIZE) == 0);
        GLint minFilter = 0, magFilter = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
        EXPECT_EQ(minFilter, GL_LINEAR);
        EXPECT_EQ(magFilter, GL_LINEAR);
        EXPECT_EQ(readBack(texture, c.w, c.h), c.channels == 4 ? pixels : withOpaqueAlpha(pixels));
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

TEST_F(TextureFiles, PaletteImageIsConvertedToRgba) {
    const int w = 5, h = 3;
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 8, 0, 0, 0, 0);
    ASSERT_NE(surface, nullptr);
    SDL_Color colours[3] = {{255, 0, 0, 0}, {0, 128, 255, 0}, {12, 34, 56, 0}};
    SDL_SetColors(surface, colours, 0, 3);
    std::vector<unsigned char> expected;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int index = (x + 2 * y) % 3;
            static_cast<Uint8*>(surface->pixels)[y * surface->pitch + x] = Uint8(index);
            expected.insert(expected.end(),
                            {colours[index].r, colours[index].g, colours[index].b, 255});
        }
    std::string path = dir + "palette.bmp";
    ASSERT_EQ(SDL_SaveBMP(surface, path.c_str()), 0);
    SDL_FreeSurface(surface);

    const LoadedTexture loaded = load(path, 1, false);
    const int32_t texture = loaded.id;
    ASSERT_GT(texture, 0);
    EXPECT_FALSE(loaded.opaque) << "uploaded with an alpha channel";
    EXPECT_EQ(output, "warning: " + path +
                          "'s width is not a power of 2\n"
                          "warning: image.bmp's height is not a power of 2\n"
                          "warning: the image is not truecolor..  this will probably break\n");
    EXPECT_EQ(level(GL_TEXTURE_WIDTH), w);
    EXPECT_EQ(readBack(texture, w, h), expected);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(TextureFiles, UnreadableImageGivesTextureZeroAndKeepsSdlRunning) {
    GLint before = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &before);
    std::string path = dir + "missing.png";
    testing::internal::CaptureStdout();
    int32_t texture = loadTexture(path.c_str()).id;
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(texture, 0);
    EXPECT_EQ(printed.rfind("SDL could not load image.bmp: ", 0), 0u) << printed;
    EXPECT_EQ(printed.back(), '\n');
    EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    GLint after = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &after);
    EXPECT_EQ(after, before) << "no texture made";

    std::string garbage = dir + "garbage.png";
    // The PNG signature and an end chunk, with no image between them.
    std::ofstream(garbage, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n\0\0\0\0IEND", 16);
    testing::internal::CaptureStdout();
    EXPECT_EQ(loadTexture(garbage.c_str()).id, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("SDL could not load image.bmp: ", 0),
              0u);
}

// The resource directory written with backslashes is found; elsewhere a backslash is
// part of a file's name, as the system has it.
TEST_F(TextureFiles, ResourcePathsWithBackslashesAreFound) {
    std::vector<unsigned char> pixels = gradient(2, 2, 4);
    ASSERT_NE(stbi_write_png((dir + "a.png").c_str(), 2, 2, 4, pixels.data(), 8), 0);
    ASSERT_NE(stbi_write_png((dir + "b\\c.png").c_str(), 2, 2, 4, pixels.data(), 8), 0);
    const std::string saved = resourceDirectory;
    resourceDirectory = dir;
    for (char& c : resourceDirectory)
        if (c == '/') c = '\\';
    for (const std::string& path : {resourceDirectory + "a.png", dir + "b\\c.png"}) {
        SCOPED_TRACE(path);
        testing::internal::CaptureStdout();
        int32_t texture = loadTexture(path.c_str()).id;
        testing::internal::GetCapturedStdout();
        ASSERT_GT(texture, 0);
        EXPECT_EQ(readBack(texture, 2, 2), pixels);
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(loadTexture((dir + "b/c.png").c_str()).id, 0) << "no folder b";
    testing::internal::GetCapturedStdout();
    resourceDirectory = saved;
}

// Every failure prints the fixed "image.bmp" line with SDL's reason, then a line that
// names the file. A FIFO must not block the loader: each case runs in a child.
TEST_F(TextureFiles, FailuresNameTheImageAndNothingBlocks) {
    std::vector<unsigned char> small = gradient(4, 4, 3);
    ASSERT_NE(stbi_write_png((dir + "whole.png").c_str(), 4, 4, 3, small.data(), 12), 0);
    const std::string whole = readFile(dir + "whole.png");
    std::ofstream(dir + "empty.png", std::ios::binary);
    ASSERT_EQ(mkfifo((dir + "fifo.png").c_str(), 0600), 0);
    ASSERT_EQ(mkdir((dir + "dir.png").c_str(), 0700), 0);
    ASSERT_EQ(symlink("/proc/self/mem", (dir + "mem.png").c_str()), 0);
    struct Case {
        const char* file;
        const char* reason; // what SDL_GetError gives, or the start of it
    };
    const Case cases[] = {
        {"empty.png", "Unsupported image format"},
        {"fifo.png", "a FIFO, not a regular file"},
        {"dir.png", "a directory, not a regular file"},
        {"mem.png", "read error (Input/output error)"},
        {"missing.png", "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string path = dir + c.file;
        // Named by a library line, the second line starts with that line.
        for (const char* namedAt : {static_cast<const char*>(nullptr), "a.mtl:3"}) {
            ChildRun run =
                runInChild([&] { return int(loadTexture(path.c_str(), namedAt).id); }, 20);
            ASSERT_FALSE(run.timedOut) << "loading blocked";
            EXPECT_EQ(run.status, 0) << "no texture";
            std::string first = "SDL could not load image.bmp: " + std::string(c.reason);
            std::string second = (namedAt ? std::string(namedAt) + ": the image '" + path + "'"
                                          : path + ": the image") +
                                 " is not loaded; its material is drawn untextured\n";
            // The reason may go on past what the case names; the second line is exact.
            EXPECT_EQ(run.out.substr(0, first.size()), first);
            size_t firstEnd = run.out.find('\n');
            EXPECT_EQ(firstEnd == std::string::npos ? "" : run.out.substr(firstEnd + 1), second);
        }
    }
}

// A PNG or JPEG file that ends before the end its format marks is refused with one line
// before it is decoded: SDL_image would draw what there is of a JPEG and leave the rest
// grey, and take a PNG without its last chunk. Whole files, and bytes after the end
// marker, are no cause.
TEST_F(TextureFiles, ImagesCutShortAreRefusedWithTheLineThatNamesThem) {
    std::vector<unsigned char> pixels = gradient(16, 16, 3);
    ASSERT_NE(stbi_write_png((dir + "whole.png").c_str(), 16, 16, 3, pixels.data(), 48), 0);
    const std::string png = readFile(dir + "whole.png");
    // The JPEGs come from ImageMagick: stb's JPEG writer shifts negative values, which the
    // sanitized build stops at. A checkerboard gives enough data that half a file ends in
    // its scan; the progressive one has its scans separated by tables.
    for (const char* shape : {"whole.jpg", "-interlace JPEG progressive.jpg"}) {
        const std::string command =
            "cd '" + dir + "' && convert -size 32x32 pattern:checkerboard -strip " + shape;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    const std::string jpg = readFile(dir + "whole.jpg");
    const std::string progressive = readFile(dir + "progressive.jpg");
    struct Case {
        const char* file;
        std::string bytes;
        const char* format; // of a file cut short; null for one that loads
    };
    const Case cases[] = {
        {"half.png", png.substr(0, png.size() / 2), "PNG"},
        {"no-end.png", png.substr(0, png.size() - 12), "PNG"},
        {"half.jpg", jpg.substr(0, jpg.size() / 2), "JPEG"},
        {"no-end.jpg", jpg.substr(0, jpg.size() - 2), "JPEG"},
        {"half-progressive.jpg", progressive.substr(0, progressive.size() / 2), "JPEG"},
        {"whole.png", png, nullptr},
        {"whole.jpg", jpg, nullptr},
        {"progressive.jpg", progressive, nullptr},
        {"trailing.jpg", jpg + "trailing bytes", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = dir + c.file;
        std::ofstream(path, std::ios::binary) << c.bytes;
        testing::internal::CaptureStdout();
        const int32_t texture = loadTexture(path.c_str(), "a.mtl:7").id;
        const std::string printed = testing::internal::GetCapturedStdout();
        if (!c.format) {
            EXPECT_GT(texture, 0);
            EXPECT_EQ(printed, "");
            continue;
        }
        EXPECT_EQ(texture, 0);
        EXPECT_EQ(printed, "a.mtl:7: the image '" + path +
                               "' is cut short: the file ends before its " + c.format +
                               " data does; its material is drawn untextured\n");
    }
}

// An image whose header promises more than the GL's largest texture is refused before
// anything is decoded: the issue's 2 KB PNG of 16383 x 65535 would make SDL ask for 4 GB.
TEST_F(TextureFiles, ImagesLargerThanTheGlTakesAreRefusedBeforeDecoding) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    ASSERT_GT(largest, 0);
    std::vector<unsigned char> small = gradient(4, 4, 3);
    ASSERT_NE(stbi_write_png((dir + "small.png").c_str(), 4, 4, 3, small.data(), 12), 0);
    ASSERT_NE(stbi_write_tga((dir + "small.tga").c_str(), 4, 4, 3, small.data()), 0);
    auto big16 = [](int v) { return std::string{char(v >> 8), char(v)}; };
    auto little16 = [](int v) { return std::string{char(v), char(v >> 8)}; };
    std::string png = readFile(dir + "small.png");
    png.replace(16, 8, big16(0) + big16(16383) + big16(0) + big16(65535));
    png += std::string(2048 - png.size(), '\0');
    std::string tga = readFile(dir + "small.tga");
    tga.replace(12, 4, little16(largest + 1) + little16(2));
    std::string jpg = readFile(std::string(QUORVEL_SOURCE_DIR) + "/tests/gl/images/cmyk.jpg");
    size_t frame = jpg.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    jpg.replace(frame + 5, 4, big16(3) + big16(60000));
    // 16384 wide, which the GL takes but SDL 1.2 does not: its surface would fail as
    // "Out of memory".
    std::string wide = readFile(dir + "small.png");
    wide.replace(16, 8, big16(0) + big16(16384) + big16(0) + big16(2));
    const std::string widest = std::to_string(std::min(largest, kWidestSdlImage));
    const std::string limit = widest + " x " + std::to_string(largest);
    const std::string sdl = "SDL 1.2 decodes images up to 16383 pixels wide";
    const std::string gl = "the largest texture the GL takes";
    struct Case {
        const char* file;
        const std::string& bytes;
        std::string size;
        const std::string& why;
    };
    const Case cases[] = {
        {"huge.png", png, "16383 x 65535", gl},
        {"wide.tga", tga, std::to_string(largest + 1) + " x 2",
         largest + 1 > kWidestSdlImage ? sdl : gl},
        {"wide.jpg", jpg, "60000 x 3", sdl},
        {"wide.png", wide, "16384 x 2", sdl},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::ofstream(dir + c.file, std::ios::binary) << c.bytes;
        GLint before = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &before);
        testing::internal::CaptureStdout();
        int32_t texture = loadTexture((dir + c.file).c_str()).id;
        std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(texture, 0);
        EXPECT_EQ(printed, dir + c.file + ": the image is " + c.size + ", more than the " + limit +
                               " the program takes (" + c.why +
                               "); its material is drawn untextured\n");
        GLint after = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &after);
        EXPECT_EQ(after, before) << "no texture made";
    }
}

// SDL_image hands CMYK and YCCK JPEGs over as their four inks; they must draw in their
// own colours. The files are 8 x 8 of (200, 40, 90), written with libjpeg at quality 100:
// with an Adobe marker the inks are stored inverted, as Adobe's programs store them.
TEST_F(TextureFiles, CmykAndYcckJpegsUploadInTheirOwnColours) {
    for (const char* file : {"cmyk.jpg", "ycck.jpg", "cmyk_without_adobe_marker.jpg"}) {
        SCOPED_TRACE(file);
        std::string path = std::string(QUORVEL_SOURCE_DIR) + "/tests/gl/images/" + file;
        testing::internal::CaptureStdout();
        int32_t texture = loadTexture(path.c_str()).id;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        ASSERT_GT(texture, 0);
        std::vector<unsigned char> pixels = readBack(texture, 8, 8);
        for (size_t at = 0; at < pixels.size(); at += 4) {
            EXPECT_NEAR(pixels[at], 200, 3);
            EXPECT_NEAR(pixels[at + 1], 40, 3);
            EXPECT_NEAR(pixels[at + 2], 90, 3);
            EXPECT_EQ(pixels[at + 3], 255);
        }
    }
}
