/*
 * Paints the plug-in's editor into memory and writes it as a PNG, with its own compression and
 * checksums. WriteSnapshot calls PaintEditor for the pixels, then EncodePng for the bytes, and
 * touches the disk only after both. EncodePng puts a filter byte before each row and passes the
 * result to deflate, which emits literals and matches through one bitWriter. That writer holds
 * back incomplete bytes, so it has to be flushed before its output is used.
 */
#include "tools/render/snapshot.hpp"

#include <cmath>
#include <fstream>
#include <memory>

#include "common/format.hpp"
#include "morvane/editor.hpp"
#include "morvane/processor.hpp"
#include "morvane/product.hpp"
#include "panelkit/panel.hpp"

namespace render {

namespace {

// Inverts on entry and on exit, so an earlier result can be passed back in to continue over more
// data.
uint32_t crc32(const uint8_t* p, size_t n, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        // Subtracting the low bit from zero gives a mask of all ones or all zeros, which applies
        // the polynomial only when that bit is set.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// Writes deflate bits, least significant first.
class bitWriter {
  public:
    explicit bitWriter(std::vector<uint8_t>& out) : out_(out) {}
    void bits(uint32_t value, int count) {
        // The value must fit in count bits; higher ones would mix with whatever is written next.
        // Fewer than 8 bits remain between calls, so the accumulator has ample room.
        acc_ |= uint64_t(value) << fill_;
        fill_ += count;
        while (fill_ >= 8) {
            out_.push_back(uint8_t(acc_));
            acc_ >>= 8;
            fill_ -= 8;
        }
    }
    // A Huffman code, most significant bit first.
    void code(uint32_t code, int length) {
        uint32_t reversed = 0;
        // Huffman codes go out from their top bit while bits() starts at the lowest, so the code
        // is mirrored first: 00110000 becomes 00001100.
        for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1) << (length - 1 - i);
        bits(reversed, length);
    }
    void flush() {
        // Fills the last byte with zero bits: 3 pending bits get 5 more. On a byte boundary
        // nothing is added.
        if (fill_ > 0) bits(0, 8 - fill_);
    }

  private:
    std::vector<uint8_t>& out_;
    uint64_t acc_ = 0;
    int fill_ = 0;
};

// Emits one symbol of deflate's fixed code, whose lengths vary by range: 65 becomes 0x71 in 8
// bits, 200 becomes 0x1C8 in 9 bits, and 256, the end marker, is seven zero bits.
void literal(bitWriter& w, int symbol) {
    if (symbol < 144) {
        w.code(0x30 + symbol, 8);
    } else if (symbol < 256) {
        w.code(0x190 + symbol - 144, 9);
    } else if (symbol < 280) {
        w.code(symbol - 256, 7);
    } else {
        w.code(0xC0 + symbol - 280, 8);
    }
}

constexpr int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kDistanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                   33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                   1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Expects a length of 3 to 258 and a distance of 1 to 32768; the table searches stop because the
// first bases are 3 and 1. Length 20 picks base 19, so symbol 269 with the remainder 1 in 2 bits.
// Distance 1000 picks base 769, so code 19 with the remainder 231 in 8 bits.
void match(bitWriter& w, int length, int distance) {
    int l = 28;
    while (kLengthBase[l] > length) --l;
    literal(w, 257 + l);
    w.bits(uint32_t(length - kLengthBase[l]), kLengthExtra[l]);
    int d = 29;
    while (kDistanceBase[d] > distance) --d;
    // Distance codes have a fixed 5 bits and don't go through literal().
    w.code(uint32_t(d), 5);
    w.bits(uint32_t(distance - kDistanceBase[d]), kDistanceExtra[d]);
}

// One fixed-code block with greedy matches found through a hash of the last
// position of every three-byte sequence.
std::vector<uint8_t> deflate(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out;
    bitWriter w(out);
    w.bits(1, 1);  // final block
    w.bits(1, 2);  // fixed codes
    constexpr int kWindow = 32768, kMax = 258, kHashBits = 15;
    std::vector<int> last(1 << kHashBits, -1);
    const auto hash = [&](size_t i) {
        const uint32_t v =
            uint32_t(data[i]) | uint32_t(data[i + 1]) << 8 | uint32_t(data[i + 2]) << 16;
        return (v * 2654435761u) >> (32 - kHashBits);
    };
    const size_t n = data.size();
    size_t i = 0;
    while (i < n) {
        int length = 0, distance = 0;
        // The hash reads three bytes, so the last two positions can't start a match.
        if (i + 3 <= n) {
            const uint32_t h = hash(i);
            const int candidate = last[h];
            last[h] = int(i);
            // Deflate can't refer back further than its window, so an older candidate is ignored.
            if (candidate >= 0 && int(i) - candidate <= kWindow) {
                // The comparison may run past i itself. In a run of equal bytes the candidate is
                // one byte back, and distance 1 with a long length covers the run, which a decoder
                // reproduces byte by byte.
                const size_t limit = std::min<size_t>(kMax, n - i);
                size_t k = 0;
                while (k < limit && data[size_t(candidate) + k] == data[i + k]) ++k;
                // Different sequences can share a hash, so only the byte comparison decides. Fewer
                // than 3 equal bytes can't be coded as a match.
                if (k >= 3) length = int(k), distance = int(i) - candidate;
            }
        }
        if (length == 0) {
            literal(w, data[i]);
            ++i;
            continue;
        }
        match(w, length, distance);
        // Positions inside the match are entered as well, so later data can refer to them; the
        // first one was entered above.
        for (size_t k = 1; k < size_t(length) && i + k + 3 <= n; ++k)
            last[hash(i + k)] = int(i + k);
        i += size_t(length);
    }
    // The end marker has to come before the flush, or a decoder would run on past the data.
    literal(w, 256);
    w.flush();
    return out;
}

void be32(std::vector<uint8_t>& v, uint32_t x) {
    for (int s = 24; s >= 0; s -= 8) v.push_back(uint8_t(x >> s));
}

}  // namespace

std::vector<uint8_t> EncodePng(const Picture& picture) {
    std::vector<uint8_t> raw;  // filter byte 0, then the row
    const size_t row = size_t(picture.width) * 4;
    raw.reserve((row + 1) * size_t(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        raw.push_back(0);
        const auto start = picture.rgba.begin() + std::ptrdiff_t(row * size_t(y));
        raw.insert(raw.end(), start, start + std::ptrdiff_t(row));
    }
    // Image data in a PNG is a zlib stream: this two-byte header, the deflate data, then a
    // checksum of the uncompressed bytes.
    std::vector<uint8_t> z = {0x78, 0x01};
    const std::vector<uint8_t> body = deflate(raw);
    z.insert(z.end(), body.begin(), body.end());
    uint32_t a = 1, b = 0;
    // Adler-32 over the rows and their filter bytes. Reducing at each step keeps both sums below
    // 65521, so they can't overflow.
    for (uint8_t v : raw) a = (a + v) % 65521, b = (b + a) % 65521;
    be32(z, b << 16 | a);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length field counts only the data, while the CRC covers the type and the data, hence the
    // joined buffer.
    const auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
        be32(out, uint32_t(data.size()));
        std::vector<uint8_t> typed(type, type + 4);
        typed.insert(typed.end(), data.begin(), data.end());
        out.insert(out.end(), typed.begin(), typed.end());
        be32(out, crc32(typed.data(), typed.size()));
    };
    std::vector<uint8_t> header;
    be32(header, uint32_t(picture.width));
    be32(header, uint32_t(picture.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
    chunk("IHDR", header);
    chunk("IDAT", z);
    chunk("IEND", {});
    return out;
}

common::Result<Picture> PaintEditor(std::string_view className, double scale) {
    // The negated comparison catches NaN as well, and the upper bound limits how large the pixel
    // buffer can get.
    if (!(scale > 0) || scale > 8) {
        return {{}, common::Errorf("render: scale %v is not above 0 and at most 8", scale)};
    }
    std::unique_ptr<framework::effect::Processor> created;
    for (const framework::product::PluginPtr& cls : morvane::Product().Classes) {
        if (className.empty() || cls->GetInfo().Name == className) {
            created = cls->CreateProcessor();
            break;
        }
    }
    // The cast gives null both when no class matched and when the processor is of another type, so
    // one check covers both. The pointer only borrows from created, which has to live until
    // painting is done.
    auto* p = dynamic_cast<morvane::processor*>(created.get());
    if (p == nullptr) return {{}, common::Errorf("render: no class named %q", className)};

    const framework::param::Registry& registry = *p->GetParameters();
    auto [panel, err] =
        panelkit::Panel::New(panelkit::RegistryParams(registry), panelkit::RegistrySource(registry),
                             morvane::editorLayout(*p));
    if (err) return {{}, err};
    Picture pic;
    pic.width = int(std::lround(morvane::editorWidth * scale));
    pic.height = int(std::lround(morvane::editorHeight * scale));
    pic.rgba.assign(size_t(pic.width) * size_t(pic.height) * 4, 0);
    // Rounding to whole pixels can leave a side slightly short of the requested scale; the smaller
    // ratio keeps the layout inside the picture both ways.
    const double s = std::min(double(pic.width) / morvane::editorWidth,
                              double(pic.height) / morvane::editorHeight);
    panel->Paint({pic.rgba.data(), pic.width, pic.height, pic.width * 4}, s);
    return {std::move(pic), {}};
}

common::Error WriteSnapshot(const std::string& path, std::string_view className, double scale) {
    auto [pic, err] = PaintEditor(className, scale);
    if (err) return err;
    const std::vector<uint8_t> png = EncodePng(pic);
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    // Closing first flushes the buffer, so the test below sees late write errors as well as a
    // failed open.
    f.close();
    if (!f) return common::Errorf("render: cannot write %q", path);
    return {};
}

}  // namespace render
