/*
 * Builds a complete PNG file in memory and writes it out in one go, with no compression library.
 * Pixel rows are gathered with their filter bytes, wrapped as uncompressed blocks in a zlib
 * stream, and framed into chunks that carry a length and a checksum. A separate helper picks and
 * creates the folder for the pictures.
 */
#include "vrender/support/png.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace vrender_test {
namespace {

// Bitwise, low bit first. Inverting on entry undoes the inversion on exit, so an earlier result
// passed as crc continues that checksum.
std::uint32_t crc32(const std::uint8_t* p, std::size_t n, std::uint32_t crc = 0) {
    crc = ~crc;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        // The subtraction yields all ones when the low bit is set and zero otherwise, which
        // applies the polynomial without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

// The length counts the data alone, while the checksum also covers the four type bytes. An empty
// chunk thus has length 0 but still a checksum over its type.
void chunk(std::vector<std::uint8_t>& out, const char* type,
           const std::vector<std::uint8_t>& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put32(out, crc32(body.data(), body.size()));
}

}  // namespace

bool WritePNG(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba,
              int stride) {
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // filter: none
        const std::uint8_t* row = rgba.data() + static_cast<std::ptrdiff_t>(y) * stride;
        raw.insert(raw.end(), row, row + 4 * width);
    }
    // zlib stream of stored blocks.
    std::vector<std::uint8_t> z{0x78, 0x01};
    std::size_t pos = 0;
    // The body runs at least once, so even empty input gets the final block the stream needs. A
    // block holds at most 65535 bytes because its length has 16 bits, stored low byte first and
    // followed by its complement: 14430 bytes give 5E 38 A1 C7.
    do {
        std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
        bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<std::uint8_t>(n));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        z.push_back(static_cast<std::uint8_t>(~n));
        z.push_back(static_cast<std::uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                 raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
        pos += n;
    } while (pos < raw.size());
    // Adler-32 of the uncompressed bytes, filter bytes included; unlike the block lengths it is
    // stored high byte first.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, (b << 16) | a);

    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    put32(ihdr, static_cast<std::uint32_t>(width));
    put32(ihdr, static_cast<std::uint32_t>(height));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // fclose comes first so that the file is closed even after a short write, and an error while
    // flushing also counts as failure.
    return std::fclose(f) == 0 && ok;
}

std::string PicturePath(const std::string& name) {
    const char* dir = std::getenv("MORVANE_BUILD_DIR");
    std::filesystem::path base =
        dir != nullptr ? std::filesystem::path(dir) / "test-pictures" : std::filesystem::path(".");
    std::error_code ec;
    std::filesystem::create_directories(base, ec);
    return (base / name).string();
}

}  // namespace vrender_test
