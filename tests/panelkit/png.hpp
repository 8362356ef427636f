// Writes an RGBA image as an uncompressed PNG, so a test can leave a picture
// of what it drew under the build folder.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace panelkit::testing {

// The value is inverted on the way in and out, so passing an earlier result as `crc` continues the
// checksum over further bytes.
inline std::uint32_t pngCrc(const std::uint8_t* p, std::size_t n, std::uint32_t crc = 0) {
    crc = ~crc;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the constant is
        // mixed in without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// Writes `name` into $MORVANE_BUILD_DIR/pictures (or the working folder) and
// returns the path.
inline std::string WritePng(const std::string& name, const std::uint8_t* pix, int width, int height,
                            int stride) {
    // `stride` is in bytes and may exceed width * 4; the padding is left out. A row 300 pixels
    // wide takes 1 + 1200 bytes here.
    std::vector<std::uint8_t> raw;  // filter byte 0, then the row
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), pix + std::size_t(y) * stride,
                   pix + std::size_t(y) * stride + width * 4);
    }
    std::vector<std::uint8_t> z = {0x78, 0x01};  // zlib, stored blocks
    std::uint32_t a = 1, b = 0;
    // `b` adds the `a` just updated, so the order counts: a first byte of 5 makes both 6.
    for (std::uint8_t v : raw) a = (a + v) % 65521, b = (b + a) % 65521;
    // The test for 0 lets an empty image through once, so the stream still gets a final block.
    // 100000 bytes make blocks of 65535 and 34465.
    for (std::size_t at = 0; at < raw.size() || at == 0;) {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        z.push_back(at + n == raw.size() ? 1 : 0);
        // Length and then its complement, low byte first, unlike the big-endian numbers in the
        // rest of the file.
        z.push_back(n & 0xFF), z.push_back(n >> 8), z.push_back(~n & 0xFF),
            z.push_back((~n >> 8) & 0xFF);
        z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
        at += n;
        if (n == 0) break;
    }
    const std::uint32_t adler = b << 16 | a;
    for (int s = 24; s >= 0; s -= 8) z.push_back(std::uint8_t(adler >> s));

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto be32 = [](std::vector<std::uint8_t>& v, std::uint32_t x) {
        for (int s = 24; s >= 0; s -= 8) v.push_back(std::uint8_t(x >> s));
    };
    // The length counts the data alone, while the checksum covers the type as well.
    const auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
        be32(out, static_cast<std::uint32_t>(data.size()));
        std::vector<std::uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        out.insert(out.end(), body.begin(), body.end());
        be32(out, pngCrc(body.data(), body.size()));
    };
    std::vector<std::uint8_t> header;
    be32(header, width), be32(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
    chunk("IHDR", header);
    chunk("IDAT", z);
    chunk("IEND", {});

    const char* dir = std::getenv("MORVANE_BUILD_DIR");
    std::string path = std::string(dir != nullptr ? dir : ".") + "/pictures";
    std::filesystem::create_directories(path);
    path += "/" + name;
    // The temporary stream closes at the end of this statement, so the file is written out before
    // its path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), out.size());
    return path;
}

}  // namespace panelkit::testing
