/*
 * Checks readImageHeader(), which finds an image's format and size from its bytes without decoding
 * it. The fixture writes one small image per table entry into a temporary folder, partly by
 * running ImageMagick's convert, so that program has to be installed. One test compares the sizes
 * with what SDL_image decodes, and another feeds in files cut at successive lengths. The JPEG test
 * reads stored images from the source tree and needs no fixture.
 */
#include "gl/image_header.h"

#include "support/read_file.h"
#include "support/temporary_directory.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::vector<unsigned char> bytesOf(const std::string& path) {
    const std::string bytes = readFile(path);
    return {bytes.begin(), bytes.end()};
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// High byte first, whatever the machine's own order: big16(16) gives the bytes 00 10, and
// big32(768) gives 00 00 03 00. Zero bytes are kept, since the string is built from a list of
// characters and not from a C string.
std::string big16(int v) {
    return {char(v >> 8), char(v)};
}
std::string big32(int v) {
    return big16(v >> 16) + big16(v);
}

// One small image of each format SDL_image reads, 16 x 5 (LBM rows are whole 16-pixel
// words), written by ImageMagick or, for the formats it does not write, by hand.
class ImageFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // With an empty path, dir would be "/" and the images would be written to the root folder.
        ASSERT_FALSE(folder.path.empty());
        for (const char* name : {"a.png", "a.jpg", "a.gif", "a.bmp", "a.tga", "a.pcx", "a.ppm",
                                 "a.pgm", "a.tif", "a.xpm", "a.webp", "a.ico"}) {
            std::string command =
                "convert -size 16x5 gradient:red-blue -depth 8 '" + dir + name + "' 2>/dev/null";
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
        }
        // A cursor is an icon with type 2.
        std::vector<unsigned char> icon = bytesOf(dir + "a.ico");
        // The type is a 16-bit little-endian number at byte 2, so changing its low byte is enough.
        icon[2] = 2;
        writeFile(dir + "a.cur", std::string(icon.begin(), icon.end()));
        // The size stands as text in the header, followed by one byte per pixel: 16 * 5 = 80
        // bytes.
        writeFile(dir + "a.xv", "P7 332\n#XVVERSION:Version 2.28\n#END_OF_COMMENTS\n16 5 255\n" +
                                    std::string(16 * 5, '\x55'));
        // An empty GIMP image: the header, no properties, layers or channels.
        writeFile(dir + "a.xcf", std::string("gimp xcf file\0", 14) + big32(16) + big32(5) +
                                     big32(0) + big32(0) + big32(0) + big32(0) + big32(0));
        // A chunky IFF bitmap: header, palette and rows of 16 bytes.
        std::string bmhd = big16(16) + big16(5) + big32(0) + std::string{8, 0, 0, 0} + big16(0) +
                           std::string{10, 11} + big16(16) + big16(5);
        // A chunk is its four-letter type, the length of its data and the data. IFF wants a pad
        // byte after data of odd length; none is added here, so the data must be even, as the 20,
        // 768 and 80 bytes below are.
        auto chunk = [](const char* type, const std::string& data) {
            return type + big32(int(data.size())) + data;
        };
        std::string form = "PBM " + chunk("BMHD", bmhd) + chunk("CMAP", std::string(768, '\0')) +
                           chunk("BODY", std::string(16 * 5, '\x01'));
        // The FORM length counts from "PBM " on and leaves out the eight bytes before it: 4 + 28 +
        // 776 + 88 = 896.
        writeFile(dir + "a.lbm", "FORM" + big32(int(form.size())) + form);
    }

    // Must be declared before dir, whose initializer reads folder.path.
    TemporaryDirectory folder{"image-header"};
    // folder.path and "/".
    std::string dir = folder.path + "/";
};

struct Format {
    const char* file;
    const char* format;
};
const Format formats[] = {
    {"a.png", "PNG"},  {"a.jpg", "JPEG"}, {"a.gif", "GIF"},   {"a.bmp", "BMP"},
    {"a.tga", "TGA"},  {"a.pcx", "PCX"},  {"a.ppm", "PNM"},   {"a.pgm", "PNM"},
    {"a.tif", "TIFF"}, {"a.xpm", "XPM"},  {"a.webp", "WEBP"}, {"a.ico", "ICO"},
    {"a.cur", "CUR"},  {"a.xv", "XV"},    {"a.xcf", "XCF"},   {"a.lbm", "LBM"},
};

// "a.png" gives "png", without the dot. A name with no dot comes back whole, because npos + 1
// wraps round to 0.
std::string extensionOf(const std::string& file) {
    return file.substr(file.rfind('.') + 1);
}

} // namespace

// The header gives the size SDL_image's own decoding of the file comes to.
TEST_F(ImageFiles, HeaderGivesTheSizeSdlImageDecodes) {
    for (const Format& f : formats) {
        SCOPED_TRACE(f.file);
        std::vector<unsigned char> bytes = bytesOf(dir + f.file);
        ASSERT_FALSE(bytes.empty());
        std::string extension = extensionOf(f.file);
        ImageHeader header = readImageHeader(bytes.data(), bytes.size(), extension);
        EXPECT_EQ(header.format, f.format);
        // The stream reads straight from `bytes`, which must therefore outlive the decoding; the 1
        // makes SDL_image close the stream. The extension goes along as a type hint because TGA
        // has no signature to recognise it by.
        SDL_Surface* surface =
            IMG_LoadTyped_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1, &extension[0]);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        EXPECT_EQ(header.width, surface->w);
        EXPECT_EQ(header.height, surface->h);
        SDL_FreeSurface(surface);
        EXPECT_EQ(readImageHeader(bytes.data(), bytes.size(), "TGA").format, "TGA")
            << "a file named .tga is read as TGA whatever it holds";
    }
    // The extension "png" does not make a PNG of it: without a known signature the format stays
    // empty.
    const unsigned char text[] = "not an image";
    EXPECT_EQ(readImageHeader(text, sizeof text, "png").format, "");
}

// A file cut anywhere gives its whole size or none, never a size read from past its end.
TEST_F(ImageFiles, ACutHeaderGivesNoSize) {
    for (const Format& f : formats) {
        SCOPED_TRACE(f.file);
        std::vector<unsigned char> bytes = bytesOf(dir + f.file);
        std::string extension = extensionOf(f.file);
        ImageHeader whole = readImageHeader(bytes.data(), bytes.size(), extension);
        // Starts with no bytes at all and tries at most 1200 lengths, which bounds the work for
        // the larger files.
        for (size_t size = 0; size < bytes.size() && size < 1200; ++size) {
            // A copy of just that size, so that a read past it is a fault the sanitizer sees.
            std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + size);
            ImageHeader header = readImageHeader(cut.data(), cut.size(), extension);
            bool none = header.width == 0 && header.height == 0;
            bool all = header.width == whole.width && header.height == whole.height;
            // A half-read size fails here: 16 x 0 is neither no size nor the whole one.
            EXPECT_TRUE(none || all)
                << size << " bytes: " << header.width << " x " << header.height;
        }
    }
}

// All three images have four components, so the component count cannot tell them apart; the marker
// has to be found separately.
TEST(ImageHeader, JpegFramesTellTheirComponentsAndAdobeMarker) {
    struct Case {
        const char* file;
        int components;
        bool adobe;
    };
    const Case cases[] = {
        {"cmyk.jpg", 4, true},
        {"ycck.jpg", 4, true},
        {"cmyk_without_adobe_marker.jpg", 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<unsigned char> bytes =
            bytesOf(std::string(QUORVEL_SOURCE_DIR) + "/tests/gl/images/" + c.file);
        ImageHeader header = readImageHeader(bytes.data(), bytes.size(), "jpg");
        EXPECT_EQ(header.format, "JPEG");
        EXPECT_EQ(header.width, 8);
        EXPECT_EQ(header.height, 8);
        EXPECT_EQ(header.components, c.components);
        EXPECT_EQ(header.adobe, c.adobe);
    }
}
