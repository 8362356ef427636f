/*
 * Tests saving and loading parameter values, plus an optional custom section, as one chunk of
 * bytes. Save writes six magic bytes, the version, the entry count, the entries as ID and value, a
 * marker and, if that is nonzero, a length and the custom bytes, with numbers in little-endian
 * order. Version 1 chunks lack the length. The helpers build such chunks by hand so that Load can
 * be checked apart from Save, and Fixture supplies the parameters whose values show whether a load
 * took effect.
 */
#include "framework/state/manager.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>
#include <string>

#include "framework/param/builder.hpp"

namespace framework::state {
namespace {

using Bytes = std::vector<uint8_t>;

// Shifting from the low byte up gives little-endian bytes whatever the host's own order: 2 becomes
// 2, 0, 0, 0.
void putU32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void putU64(Bytes& b, uint64_t v) {
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void putEntry(Bytes& b, uint32_t id, double v) {
    putU32(b, id);
    // Copying the bit pattern keeps NaN and infinities intact for the tests that need them.
    putU64(b, std::bit_cast<uint64_t>(v));
}
// The count is signed so that a test can announce -1, which is stored as four 0xFF bytes.
Bytes header(uint32_t version, int32_t count) {
    Bytes b = {'T', 'A', 'R', 'N', 'E', 'L'};
    putU32(b, version);
    putU32(b, static_cast<uint32_t>(count));
    return b;
}

// Three parameters like the saturator's, all starting at 0.
struct Fixture {
    param::Registry reg;
    param::ParameterPtr p[3] = {param::New(0, "A").Build(), param::New(1, "B").Build(),
                                param::New(2, "C").Build()};
    // The registry gets the same parameters that p holds, so what Load sets through the registry
    // can be read in values(), with the index equal to the ID.
    Fixture() { EXPECT_TRUE(reg.Add({p[0], p[1], p[2]}).ok()); }
    void set(double a, double b, double c) {
        p[0]->SetNormalized(a);
        p[1]->SetNormalized(b);
        p[2]->SetNormalized(c);
    }
    std::vector<double> values() const {
        return {p[0]->GetNormalized(), p[1]->GetNormalized(), p[2]->GetNormalized()};
    }
};

CustomSaveFunc sixBytes() {
    return [](Writer& w) { return WriteAll(w, Bytes{'M', 'V', '0', '1', 0, 1}); };
}

common::Error load(const Manager& m, const Bytes& chunk) {
    BytesReader r(chunk);
    return m.Load(r);
}

TEST(StateChunk, SavesTheVersion2Layout) {
    Fixture f;
    f.set(0.25, 0.5, 1);
    BufferWriter w;
    ASSERT_TRUE(Manager(&f.reg, sixBytes()).Save(w).ok());
    Bytes want = header(2, 3);
    putEntry(want, 0, 0.25);
    putEntry(want, 1, 0.5);
    putEntry(want, 2, 1);
    putU32(want, 1);
    putU64(want, 6);
    want.insert(want.end(), {'M', 'V', '0', '1', 0, 1});
    // 14 header bytes, 3 entries of 12, a marker of 4, a length of 8 and 6 custom bytes make 68.
    EXPECT_EQ(w.Bytes().size(), 68u);
    EXPECT_EQ(w.Bytes(), want);

    BufferWriter plain;
    ASSERT_TRUE(Manager(&f.reg).Save(plain).ok());
    ASSERT_EQ(plain.Bytes().size(), 6u + 4 + 4 + 36 + 4);
    // Without a save function the marker is 0 and ends the chunk; no length follows.
    EXPECT_EQ(Bytes(plain.Bytes().end() - 4, plain.Bytes().end()), (Bytes{0, 0, 0, 0}));
}

TEST(StateChunk, RoundTripsValuesAndTheCustomSection) {
    Fixture f;
    f.set(0.125, 0.75, 0.5);
    BufferWriter w;
    ASSERT_TRUE(Manager(&f.reg, sixBytes()).Save(w).ok());
    f.set(0, 0, 0);
    Bytes seen;
    const Manager m(&f.reg, nullptr, [&](Reader& r) {
        auto all = ReadAll(r);
        seen = all.value;
        return all.err;
    });
    ASSERT_TRUE(load(m, w.Bytes()).ok());
    EXPECT_EQ(f.values(), (std::vector<double>{0.125, 0.75, 0.5}));
    EXPECT_EQ(seen, (Bytes{'M', 'V', '0', '1', 0, 1}));
}

TEST(StateChunk, DamagedChunksFailAndChangeNothing) {
    // 0.9 differs from the fixture's starting values in this test, so an entry applied before the
    // damage was found would show up.
    const auto entries = [](Bytes b) {
        putEntry(b, 0, 0.9);
        putEntry(b, 1, 0.9);
        return b;
    };
    // Two entries make 14 + 24 = 38 bytes: dropping 10 leaves 28, two bytes into the second ID,
    // and dropping 3 ends inside its value. An end between fields gives plain EOF instead of the
    // unexpected one.
    const auto cut = [](Bytes b, size_t drop) {
        b.resize(b.size() - drop);
        return b;
    };
    const auto with = [](Bytes b, std::initializer_list<uint64_t> u32s) {
        for (uint64_t v : u32s) putU32(b, static_cast<uint32_t>(v));
        return b;
    };
    Bytes longCustom = with(entries(header(2, 2)), {1});
    putU64(longCustom, maxCustomStateSize + 1);
    // Announces 10 bytes but holds 4. A manager without a loader skips the section, and running
    // out there is plain EOF even after some bytes.
    Bytes shortCustom = with(entries(header(2, 2)), {1});
    putU64(shortCustom, 10);
    shortCustom.insert(shortCustom.end(), 4, 0);
    Bytes badLoader = with(entries(header(2, 2)), {1});
    putU64(badLoader, 1);
    badLoader.push_back('x');

    // A registered parameter's value that is no number: the whole chunk is
    // refused, even entries before it.
    const auto nonFinite = [&](double v) {
        Bytes b = entries(header(2, 3));
        putEntry(b, 2, v);
        return with(b, {0});
    };

    static const common::Error errBad{"bad custom"};
    struct Case {
        const char* what;
        Bytes chunk;
        bool withLoader;
        std::string want;
        const common::Error& base;
    } cases[] = {
        {"empty", {}, false, "read state header: EOF", ErrEOF},
        {"five bytes",
         {'T', 'A', 'R', 'N', 'E'},
         false,
         "read state header: unexpected EOF",
         ErrUnexpectedEOF},
        {"wrong magic",
         {'T', 'A', 'R', 'N', 'E', 'X'},
         false,
         "invalid state format: bad magic header",
         ErrInvalidFormat},
        {"version 3", header(3, 0), false, "unsupported state version: 3 (supported: 1..2)",
         ErrUnsupportedVersion},
        {"version 0", header(0, 0), false, "unsupported state version: 0 (supported: 1..2)",
         ErrUnsupportedVersion},
        {"cut in the version", cut(header(2, 0), 6), false, "read state version: unexpected EOF",
         ErrUnexpectedEOF},
        {"no count", cut(header(2, 0), 4), false, "read parameter count: EOF", ErrEOF},
        {"negative count", header(2, -1), false,
         "invalid state format: negative parameter count -1", ErrInvalidFormat},
        {"more entries announced than present", entries(header(2, 3)), false,
         "read parameter id: EOF", ErrEOF},
        {"cut in an id", cut(entries(header(2, 2)), 10), false, "read parameter id: unexpected EOF",
         ErrUnexpectedEOF},
        {"cut in a value", cut(entries(header(2, 2)), 3), false,
         "read parameter 1 value: unexpected EOF", ErrUnexpectedEOF},
        {"no marker", entries(header(2, 2)), false, "read custom state marker: EOF", ErrEOF},
        {"NaN value", nonFinite(std::numeric_limits<double>::quiet_NaN()), false,
         "invalid state format: parameter 2 value NaN is not finite", ErrInvalidFormat},
        {"infinite value", nonFinite(std::numeric_limits<double>::infinity()), false,
         "invalid state format: parameter 2 value +Inf is not finite", ErrInvalidFormat},
        {"negative infinite value", nonFinite(-std::numeric_limits<double>::infinity()), false,
         "invalid state format: parameter 2 value -Inf is not finite", ErrInvalidFormat},
        {"no length", with(entries(header(2, 2)), {1}), false, "read custom state length: EOF",
         ErrEOF},
        {"custom length over the limit", longCustom, true,
         "invalid state format: custom state length 67108865 exceeds limit 67108864",
         ErrInvalidFormat},
        {"custom section shorter than its length", shortCustom, false, "skip custom state: EOF",
         ErrEOF},
        {"custom loader fails", badLoader, true, "load custom state: bad custom", errBad},
    };
    for (Case& c : cases) {
        Fixture f;
        f.set(0.1, 0.2, 0.3);
        const Manager m(&f.reg, nullptr,
                        c.withLoader ? CustomLoadFunc([](Reader&) { return errBad; }) : nullptr);
        const common::Error err = load(m, c.chunk);
        EXPECT_EQ(err.message(), c.want) << c.what;
        EXPECT_TRUE(err.Is(c.base)) << c.what;
        // This holds for the custom section as well, which comes after the entries: a failing
        // loader must not leave the chunk's values behind.
        EXPECT_EQ(f.values(), (std::vector<double>{0.1, 0.2, 0.3})) << c.what;
    }
}

TEST(StateChunk, LoadsWhatItCanUse) {
    Fixture f;
    // An unregistered ID is skipped, whatever its value; a repeated ID ends
    // with the later value; values are clamped.
    Bytes chunk = header(2, 5);
    putEntry(chunk, 0, 0.5);
    putEntry(chunk, 99, 0.7);
    putEntry(chunk, 1, 1.5);
    putEntry(chunk, 0, 0.25);
    // The same NaN under a registered ID would refuse the chunk; here no parameter takes the
    // value.
    putEntry(chunk, 98, std::numeric_limits<double>::quiet_NaN());
    putU32(chunk, 0);
    chunk.insert(chunk.end(), {1, 2, 3});  // trailing bytes are ignored
    // ID 2 does not occur in the chunk, so its 0.4 has to survive, while ID 0 ends at 0.25 and ID
    // 1's 1.5 becomes 1.
    f.set(0, 0, 0.4);
    ASSERT_TRUE(load(Manager(&f.reg), chunk).ok());
    EXPECT_EQ(f.values(), (std::vector<double>{0.25, 1, 0.4}));
}

TEST(StateChunk, CustomSectionWithoutALoaderStillAppliesValues) {
    for (uint32_t version : {1u, 2u}) {
        Fixture f;
        Bytes chunk = header(version, 1);
        putEntry(chunk, 1, 0.75);
        putU32(chunk, 7);  // any nonzero marker
        // Only version 2 stores a length; in version 1 the section runs to the end of the stream.
        if (version == 2) putU64(chunk, 3);
        chunk.insert(chunk.end(), {1, 2, 3});
        // The error reports that the custom part was passed over, not that the load failed: the
        // values are in place all the same, so a caller has to tell it from the other errors.
        const common::Error err = load(Manager(&f.reg), chunk);
        EXPECT_TRUE(err.SameAs(ErrNoCustomLoader)) << version << ": " << err.message();
        EXPECT_EQ(f.p[1]->GetNormalized(), 0.75) << version;
    }
}

TEST(StateChunk, CustomLoaderGetsItsSection) {
    struct Case {
        const char* what;
        uint32_t version;
        Bytes tail;  // after the marker
        size_t loaderReads;
        Bytes want;
    } cases[] = {
        {"version 1: the whole rest", 1, {9, 8, 7, 6, 5}, 100, {9, 8, 7, 6, 5}},
        {"version 2: only its length", 2, {2, 0, 0, 0, 0, 0, 0, 0, 9, 8, 7}, 100, {9, 8}},
        {"version 2: unread rest is skipped", 2, {3, 0, 0, 0, 0, 0, 0, 0, 9, 8, 7, 6}, 1, {9}},
        {"version 2: empty section", 2, {0, 0, 0, 0, 0, 0, 0, 0, 1}, 100, {}},
    };
    for (const Case& c : cases) {
        Fixture f;
        Bytes chunk = header(c.version, 1);
        putEntry(chunk, 2, 0.5);
        putU32(chunk, 1);
        chunk.insert(chunk.end(), c.tail.begin(), c.tail.end());
        Bytes got;
        const Manager m(&f.reg, nullptr, [&](Reader& r) {
            // One read is made and its size kept. The error that may come with it is ignored, so
            // reaching the end does not count as a failed load.
            got.resize(c.loaderReads);
            auto res = r.Read(got);
            got.resize(res.value);
            return common::Error{};
        });
        BytesReader r(chunk);
        EXPECT_TRUE(m.Load(r).ok()) << c.what;
        EXPECT_EQ(got, c.want) << c.what;
        EXPECT_EQ(f.p[2]->GetNormalized(), 0.5) << c.what;
        if (c.version == 2) {
            // The tail starts with the 8-byte length, whose low byte is enough for these small
            // sizes. With 12 tail bytes and a length of 3, 12 - 8 - 3 = 1 byte must remain, even
            // though the loader read only one.
            EXPECT_EQ(r.Remaining(), c.tail.size() - 8 - c.tail[0]) << c.what;
        }
    }
}

// Announces a custom section of `length` bytes and generates them, counting
// how many bytes anyone asked for.
class GeneratedChunk : public Reader {
  public:
    explicit GeneratedChunk(uint64_t length) : left_(length) {
        head_ = header(2, 0);
        putU32(head_, 1);
        putU64(head_, length);
    }
    common::Result<size_t> Read(std::span<uint8_t> p) override {
        // A read does not cross from the head into the body, so a request may come back short
        // without an error.
        if (pos_ < head_.size()) {
            const size_t n = std::min(p.size(), head_.size() - pos_);
            std::memcpy(p.data(), head_.data() + pos_, n);
            pos_ += n;
            return {n, {}};
        }
        // Counts the size asked for, even at the end, so zero means that no one tried to read the
        // section.
        bodyRequested += p.size();
        if (left_ == 0) return {0, ErrEOF};
        const size_t n = static_cast<size_t>(std::min<uint64_t>(p.size(), left_));
        std::memset(p.data(), 0, n);
        left_ -= n;
        return {n, {}};
    }
    uint64_t bodyRequested = 0;

  private:
    Bytes head_;
    size_t pos_ = 0;
    uint64_t left_;
};

TEST(StateChunk, CustomLengthLimitIsInclusive) {
    param::Registry reg;
    // Generating the section avoids holding 64 MiB of test data. At exactly 67108864 bytes it is
    // accepted and skipped in full, ending in the missing-loader error; one byte more is refused.
    GeneratedChunk atLimit(maxCustomStateSize);
    EXPECT_TRUE(Manager(&reg).Load(atLimit).SameAs(ErrNoCustomLoader));
    EXPECT_GE(atLimit.bodyRequested, maxCustomStateSize);

    GeneratedChunk over(maxCustomStateSize + 1);
    EXPECT_TRUE(Manager(&reg).Load(over).Is(ErrInvalidFormat));
    EXPECT_EQ(over.bodyRequested, 0u);  // refused before reading the section
}

// constinit makes the compiler insist on constant initialisation, so the order of start-up code
// does not matter.
constinit const common::Error errFull{"disk full"};

// Fails every write that would pass byte `limit`.
class FailingWriter : public Writer {
  public:
    explicit FailingWriter(size_t limit) : limit_(limit) {}
    common::Result<size_t> Write(std::span<const uint8_t> p) override {
        // A write that would cross the limit stores nothing, so the kept bytes consist of whole
        // writes.
        if (written.size() + p.size() > limit_) return {0, errFull};
        written.insert(written.end(), p.begin(), p.end());
        return {p.size(), {}};
    }
    Bytes written;

  private:
    size_t limit_;
};

TEST(StateChunk, SaveErrorsNameTheFailingField) {
    // Each limit lets the fields before the named one through and stops that one. The version
    // fills bytes 6 to 9, so limit 8 stops it; the first ID starts at 14, the marker at 50, the
    // length at 54 and the custom bytes at 62.
    struct Case {
        size_t limit;
        const char* want;
    } cases[] = {
        {0, "write state header: disk full"},         {8, "write state version: disk full"},
        {12, "write parameter count: disk full"},     {14, "write parameter 0 id: disk full"},
        {20, "write parameter 0 value: disk full"},   {28, "write parameter 1 id: disk full"},
        {50, "write custom state marker: disk full"}, {54, "write custom state length: disk full"},
        {62, "write custom state: disk full"},
    };
    for (const Case& c : cases) {
        Fixture f;
        FailingWriter w(c.limit);
        const common::Error err = Manager(&f.reg, sixBytes()).Save(w);
        EXPECT_EQ(err.message(), c.want) << c.limit;
        EXPECT_TRUE(err.Is(errFull)) << c.limit;
        EXPECT_LE(w.written.size(), c.limit);
    }
}

TEST(StateChunk, FailedCustomSaveEndsAfterTheParameters) {
    Fixture f;
    static const common::Error errNope{"nope"};
    BufferWriter w;
    const common::Error err = Manager(&f.reg, [](Writer&) { return errNope; }).Save(w);
    EXPECT_EQ(err.message(), "save custom state: nope");
    // The chunk stops before the marker: the save function has to run before anything about its
    // section is written, since the length precedes the data.
    EXPECT_EQ(w.Bytes().size(), 14u + 36);
}

TEST(StateChunk, NeedsARegistry) {
    BufferWriter w;
    EXPECT_TRUE(Manager(nullptr).Save(w).SameAs(ErrNilRegistry));
    // The registry is checked before the first byte is written.
    EXPECT_TRUE(w.Bytes().empty());
    EXPECT_TRUE(load(Manager(nullptr), header(2, 0)).SameAs(ErrNilRegistry));
    EXPECT_EQ(ErrNilRegistry.message(), "state manager requires a parameter registry");
}

}  // namespace
}  // namespace framework::state
