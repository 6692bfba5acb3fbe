#include "gl/image_header.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// The file's bytes, read by offset; what lies past the end reads as 0 and marks the
// header short.
struct Bytes {
    const unsigned char* data;
    size_t size;
    mutable bool shortFile = false;

    unsigned at(size_t offset) const {
        if (offset >= size) {
            shortFile = true;
            return 0;
        }
        return data[offset];
    }
    uint32_t big16(size_t o) const { return at(o) << 8 | at(o + 1); }
    uint32_t big32(size_t o) const { return big16(o) << 16 | big16(o + 2); }
    uint32_t little16(size_t o) const { return at(o) | at(o + 1) << 8; }
    uint32_t little24(size_t o) const { return little16(o) | at(o + 2) << 16; }
    uint32_t little32(size_t o) const { return little16(o) | little16(o + 2) << 16; }
    bool startsWith(const char* signature, size_t offset = 0) const {
        return has(signature, std::strlen(signature), offset);
    }
    bool has(const char* signature, size_t length, size_t offset) const {
        return offset + length <= size && std::memcmp(data + offset, signature, length) == 0;
    }
};

void setSize(ImageHeader& header, const Bytes& bytes, int64_t width, int64_t height) {
    if (bytes.shortFile) return;
    header.width = width;
    header.height = height;
}

void readPng(const Bytes& b, ImageHeader& header) {
    // The IHDR chunk comes first.
    setSize(header, b, b.big32(16), b.big32(20));
    // Chunks of a length, a type, the data and a checksum, up to IEND.
    size_t at = 8;
    while (at + 8 <= b.size) {
        const size_t length = b.big32(at);
        if (b.startsWith("IEND", at + 4)) return;
        at += 12 + length;
    }
    header.truncated = true;
}

bool isStartOfFrame(unsigned marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// True when the entropy-coded data that starts at `at` and what follows it reach the
// end-of-image marker: within the data a 0xFF byte is followed by 0 (a stuffed byte), a
// restart marker or another 0xFF (fill); any other marker ends the data, and the segments
// after it (the tables and scans of a progressive image) are walked in turn.
bool reachesEndOfImage(const Bytes& b, size_t at) {
    while (at + 1 < b.size) {
        if (b.data[at] != 0xFF) {
            ++at;
            continue;
        }
        const unsigned marker = b.data[at + 1];
        if (marker == 0x00 || marker == 0xFF || (marker >= 0xD0 && marker <= 0xD7)) {
            at += marker == 0xFF ? 1 : 2;
            continue;
        }
        if (marker == 0xD9) return true;
        // A segment: its length counts itself; a scan's data follows its header.
        if (at + 4 > b.size) return false;
        at += 2 + b.big16(at + 2);
    }
    return false;
}

void readJpeg(const Bytes& b, ImageHeader& header) {
    // Markers up to the frame header; an Adobe marker on the way is remembered. Then on
    // to the first scan, whose data must run to the end-of-image marker.
    bool framed = false;
    size_t at = 2;
    while (at + 4 <= b.size) {
        if (b.at(at) != 0xFF) return;
        unsigned marker = b.at(at + 1);
        if (marker == 0xFF) {
            ++at; // fill byte
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            at += 2;
            continue;
        }
        if (marker == 0xD9) return; // an image without data
        size_t length = b.big16(at + 2);
        if (marker == 0xDA) {
            if (framed) header.truncated = !reachesEndOfImage(b, at + 2 + length);
            return;
        }
        if (marker == 0xEE && length >= 12 && b.startsWith("Adobe", at + 4)) header.adobe = true;
        if (isStartOfFrame(marker) && !framed) {
            header.components = int(b.at(at + 9));
            setSize(header, b, b.big16(at + 7), b.big16(at + 5));
            framed = true;
        }
        if (length < 2) return;
        at += 2 + length;
    }
    header.truncated = framed;
}

void readGif(const Bytes& b, ImageHeader& header) {
    setSize(header, b, b.little16(6), b.little16(8));
    // The first image's own size, after the colour table and any extensions, may be
    // larger than the screen's; the larger of both counts.
    size_t at = 13;
    unsigned packed = b.at(10);
    if (packed & 0x80) at += 3 * (size_t(2) << (packed & 7));
    while (at < b.size) {
        unsigned block = b.at(at);
        if (block == 0x2C) {
            int64_t width = b.little16(at + 5), height = b.little16(at + 7);
            if (!b.shortFile) {
                header.width = std::max(header.width, width);
                header.height = std::max(header.height, height);
            }
            return;
        }
        if (block != 0x21) return;
        at += 2; // introducer and label, then sub-blocks up to an empty one
        while (at < b.size && b.at(at) != 0)
            at += 1 + b.at(at);
        ++at;
    }
}

int64_t magnitude(uint32_t value) {
    int64_t signedValue = int32_t(value);
    return signedValue < 0 ? -signedValue : signedValue;
}

void readBmp(const Bytes& b, ImageHeader& header) {
    if (b.little32(14) == 12)
        setSize(header, b, b.little16(18), b.little16(20));
    else // height is negative for rows stored top to bottom
        setSize(header, b, magnitude(b.little32(18)), magnitude(b.little32(22)));
}

void readIcon(const Bytes& b, ImageHeader& header) {
    // The first entry's size (0 means 256), and that of the bitmap it points to, whose
    // height counts the image and its mask.
    setSize(header, b, b.at(6) ? b.at(6) : 256, b.at(7) ? b.at(7) : 256);
    size_t bitmap = b.little32(18);
    if (b.little32(bitmap) >= 40) {
        int64_t width = magnitude(b.little32(bitmap + 4));
        int64_t height = magnitude(b.little32(bitmap + 8)) / 2;
        if (!b.shortFile) {
            header.width = std::max(header.width, width);
            header.height = std::max(header.height, height);
        }
    }
}

void readPcx(const Bytes& b, ImageHeader& header) {
    int64_t width = int64_t(b.little16(8)) - b.little16(4) + 1;
    int64_t height = int64_t(b.little16(10)) - b.little16(6) + 1;
    setSize(header, b, std::max<int64_t>(width, 0), std::max<int64_t>(height, 0));
}

// The next decimal number of a text header from `at` on, after blanks and '#' comments;
// -1 when there is none.
int64_t textNumber(const Bytes& b, size_t& at) {
    while (at < b.size) {
        unsigned c = b.data[at];
        if (c == '#') {
            while (at < b.size && b.data[at] != '\n')
                ++at;
        } else if (std::isspace(int(c))) {
            ++at;
        } else {
            break;
        }
    }
    if (at >= b.size || !std::isdigit(int(b.data[at]))) return -1;
    int64_t value = 0;
    while (at < b.size && std::isdigit(int(b.data[at]))) {
        if (value < (int64_t(1) << 40)) value = value * 10 + (b.data[at] - '0');
        ++at;
    }
    return value;
}

void readTextSize(const Bytes& b, ImageHeader& header, size_t at) {
    int64_t width = textNumber(b, at);
    int64_t height = textNumber(b, at);
    if (width >= 0 && height >= 0) setSize(header, b, width, height);
}

void readXpm(const Bytes& b, ImageHeader& header) {
    // The first string of the array: "<width> <height> <colours> <characters per pixel>".
    const void* quote = std::memchr(b.data, '"', b.size);
    if (quote) readTextSize(b, header, static_cast<const unsigned char*>(quote) - b.data + 1);
}

void readXv(const Bytes& b, ImageHeader& header) {
    // Comment lines up to "#END_OF_COMMENTS", then "<width> <height> 255".
    size_t at = 6;
    readTextSize(b, header, at);
}

void readTiff(const Bytes& b, ImageHeader& header) {
    bool little = b.at(0) == 'I';
    auto u16 = [&](size_t o) { return little ? b.little16(o) : b.big16(o); };
    auto u32 = [&](size_t o) { return little ? b.little32(o) : b.big32(o); };
    size_t directory = u32(4);
    unsigned entries = u16(directory);
    int64_t width = -1, height = -1;
    for (unsigned i = 0; i < entries && !b.shortFile; ++i) {
        size_t entry = directory + 2 + 12 * size_t(i);
        unsigned tag = u16(entry), type = u16(entry + 2);
        if (tag != 256 && tag != 257) continue;
        int64_t value = type == 3 ? u16(entry + 8) : u32(entry + 8);
        (tag == 256 ? width : height) = value;
    }
    if (width >= 0 && height >= 0) setSize(header, b, width, height);
}

void readLbm(const Bytes& b, ImageHeader& header) {
    // Chunks after "FORM", size and form type, up to the bitmap header.
    size_t at = 12;
    while (at + 8 <= b.size) {
        size_t length = b.big32(at + 4);
        if (b.startsWith("BMHD", at)) {
            setSize(header, b, b.big16(at + 8), b.big16(at + 10));
            return;
        }
        at += 8 + length + (length & 1);
    }
}

void readWebp(const Bytes& b, ImageHeader& header) {
    if (b.startsWith("VP8 ", 12))
        setSize(header, b, b.little16(26) & 0x3FFF, b.little16(28) & 0x3FFF);
    else if (b.startsWith("VP8L", 12))
        setSize(header, b, (b.little32(21) & 0x3FFF) + 1, ((b.little32(21) >> 14) & 0x3FFF) + 1);
    else if (b.startsWith("VP8X", 12))
        setSize(header, b, int64_t(b.little24(24)) + 1, int64_t(b.little24(27)) + 1);
}

bool sameLetters(std::string_view a, const char* b) {
    size_t length = std::strlen(b);
    if (a.size() != length) return false;
    for (size_t i = 0; i < length; ++i)
        if (std::tolower((unsigned char)a[i]) != b[i]) return false;
    return true;
}

} // namespace

ImageHeader readImageHeader(const unsigned char* data, size_t size, std::string_view extension) {
    ImageHeader header;
    Bytes b{data, size};
    auto is = [&](const char* format, void (*read)(const Bytes&, ImageHeader&)) {
        header.format = format;
        read(b, header);
    };
    // In the order SDL_image tries them; a TGA file is known by its name alone, and then
    // nothing else is tried.
    if (sameLetters(extension, "tga"))
        is("TGA",
           [](const Bytes& b, ImageHeader& h) { setSize(h, b, b.little16(12), b.little16(14)); });
    else if (size >= 6 && b.little16(0) == 0 && (b.little16(2) == 1 || b.little16(2) == 2) &&
             b.little16(4) != 0)
        is(b.little16(2) == 2 ? "CUR" : "ICO", readIcon);
    else if (b.startsWith("BM"))
        is("BMP", readBmp);
    else if (b.startsWith("GIF87a") || b.startsWith("GIF89a"))
        is("GIF", readGif);
    else if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        is("JPEG", readJpeg);
    else if (b.startsWith("FORM") && (b.startsWith("ILBM", 8) || b.startsWith("PBM ", 8)))
        is("LBM", readLbm);
    else if (size >= 3 && data[0] == 0x0A && data[2] == 1)
        is("PCX", readPcx);
    else if (b.startsWith("\x89PNG\r\n\x1a\n"))
        is("PNG", readPng);
    else if (size >= 2 && data[0] == 'P' && data[1] >= '1' && data[1] <= '6')
        is("PNM", [](const Bytes& b, ImageHeader& h) { readTextSize(b, h, 2); });
    else if (b.has("II*\0", 4, 0) || b.has("MM\0*", 4, 0))
        is("TIFF", readTiff);
    else if (b.startsWith("gimp xcf "))
        is("XCF", [](const Bytes& b, ImageHeader& h) { setSize(h, b, b.big32(14), b.big32(18)); });
    else if (b.startsWith("/* XPM */"))
        is("XPM", readXpm);
    else if (b.startsWith("P7 332"))
        is("XV", readXv);
    else if (b.startsWith("RIFF") && b.startsWith("WEBP", 8))
        is("WEBP", readWebp);
    return header;
}
