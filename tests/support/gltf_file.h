#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Small glTF files for tests, written by hand: the JSON says what the test needs, the
// binary buffer holds the arrays it names.

// `bytes` in base64, for a data URI.
inline std::string base64(const std::string& bytes) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t group = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size()) group |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) group |= uint8_t(bytes[i + 2]);
        text += digits[group >> 18 & 63];
        text += digits[group >> 12 & 63];
        text += i + 1 < bytes.size() ? digits[group >> 6 & 63] : '=';
        text += i + 2 < bytes.size() ? digits[group & 63] : '=';
    }
    return text;
}

// The raw bytes of an array of floats or integers, for a buffer.
template <typename T> std::string bytesOf(const std::vector<T>& values) {
    return std::string(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
}

// A binary glTF file: the JSON chunk and the binary chunk, each padded to four bytes.
inline std::string glbFile(std::string json, std::string buffer) {
    json.append((4 - json.size() % 4) % 4, ' ');
    buffer.append((4 - buffer.size() % 4) % 4, '\0');
    auto word = [](uint32_t value) {
        return std::string(reinterpret_cast<const char*>(&value), 4);
    };
    return "glTF" + word(2) + word(uint32_t(12 + 8 + json.size() + 8 + buffer.size())) +
           word(uint32_t(json.size())) + "JSON" + json + word(uint32_t(buffer.size())) + "BIN" +
           std::string(1, '\0') + buffer;
}
