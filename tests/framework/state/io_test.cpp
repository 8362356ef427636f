/*
 * Checks the helpers that read and write state through the Reader and Writer interfaces, using
 * small streams that deliver or accept less than asked. ReadFull must tell an end before any data
 * from one in the middle, and WriteAll must notice a short write. Calls on one reader share its
 * position, so a check depends on what the ones before it consumed.
 */
#include "framework/state/io.hpp"

#include <gtest/gtest.h>

namespace framework::state {
namespace {

using Bytes = std::vector<uint8_t>;

// Delivers its data a few bytes per read, as streams may.
class TrickleReader : public Reader {
  public:
    TrickleReader(Bytes data, size_t step) : data_(std::move(data)), step_(step) {}
    common::Result<size_t> Read(std::span<uint8_t> p) override {
        const size_t n = std::min({p.size(), step_, data_.size() - pos_});
        std::copy_n(data_.begin() + static_cast<long>(pos_), n, p.begin());
        pos_ += n;
        // A caller has to take the bytes before acting on the error: ten bytes at a step of 3
        // arrive as 3, 3, 3 and then 1 together with EOF.
        return {n, pos_ == data_.size() ? ErrEOF : common::Error{}};  // EOF with the last bytes
    }

  private:
    Bytes data_;
    size_t step_;
    size_t pos_ = 0;
};

TEST(StateIO, ReadFullAcrossShortReads) {
    struct Case {
        size_t have, want;
        const char* err;  // "" for success
    } cases[] = {{10, 10, ""}, {10, 4, ""}, {0, 4, "EOF"}, {3, 4, "unexpected EOF"}, {0, 0, ""}};
    for (const Case& c : cases) {
        Bytes data(c.have);
        for (size_t i = 0; i < c.have; ++i) data[i] = static_cast<uint8_t>(i + 1);
        TrickleReader r(data, 3);
        Bytes buf(c.want);
        EXPECT_EQ(ReadFull(r, buf).message(), c.err) << c.have << "/" << c.want;
        if (*c.err == 0) {
            EXPECT_EQ(buf, Bytes(data.begin(), data.begin() + static_cast<long>(c.want)));
        }
    }
}

TEST(StateIO, LimitedReaderAndDiscards) {
    TrickleReader r({1, 2, 3, 4, 5, 6, 7}, 2);
    LimitedReader lim(r, 3);
    // The limit falls inside the second two-byte step, so exactly 3 bytes leave r and the discard
    // below starts at 4.
    const auto got = ReadAll(lim);
    ASSERT_TRUE(got.ok());
    EXPECT_EQ(got.value, (Bytes{1, 2, 3}));
    EXPECT_TRUE(DiscardN(r, 2).ok());
    uint8_t next = 0;
    ASSERT_TRUE(ReadFull(r, std::span<uint8_t>(&next, 1)).ok());
    EXPECT_EQ(next, 6);
    // Only the 7 is left: a discard that runs short reports plain EOF, while DiscardAll takes the
    // end as success.
    EXPECT_TRUE(DiscardN(r, 5).SameAs(ErrEOF));
    EXPECT_TRUE(DiscardAll(r).ok());
}

TEST(StateIO, LittleEndianValues) {
    BufferWriter w;
    ASSERT_TRUE(WriteU32(w, 0x01020304).ok());
    ASSERT_TRUE(WriteU64(w, 0x1122334455667788).ok());
    ASSERT_TRUE(WriteF64(w, -2.5).ok());
    EXPECT_EQ(Bytes(w.Bytes().begin(), w.Bytes().begin() + 12),
              (Bytes{4, 3, 2, 1, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11}));
    BytesReader r(w.Bytes());
    uint32_t a;
    uint64_t b;
    double c;
    ASSERT_TRUE(ReadU32(r, a).ok());
    ASSERT_TRUE(ReadU64(r, b).ok());
    ASSERT_TRUE(ReadF64(r, c).ok());
    EXPECT_EQ(a, 0x01020304u);
    EXPECT_EQ(b, 0x1122334455667788u);
    EXPECT_EQ(c, -2.5);
    EXPECT_TRUE(ReadU32(r, a).SameAs(ErrEOF));
}

TEST(StateIO, ShortWriteWithoutErrorIsAnError) {
    struct Half : Writer {
        common::Result<size_t> Write(std::span<const uint8_t> p) override {
            return {p.size() / 2, {}};
        }
    } half;
    EXPECT_TRUE(WriteAll(half, Bytes{1, 2, 3, 4}).SameAs(ErrShortWrite));
    EXPECT_EQ(ErrShortWrite.message(), "short write");
}

}  // namespace
}  // namespace framework::state
