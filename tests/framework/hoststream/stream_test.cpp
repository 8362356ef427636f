#include "vst3/stream.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

#include "vst3/errors.hpp"

namespace vst3 {
namespace {

// An in-memory host stream whose calls can be made to misbehave.
struct FakeStream {
    IBStream iface{&kVtbl};
    std::vector<uint8_t> data;
    int64_t pos = 0;
    int64_t virtualSize = -1;  // >= 0: report this size and deliver zeros up to it
    size_t maxPerRead = SIZE_MAX;
    size_t acceptWrite = SIZE_MAX;
    tresult readResult = kResultOk;
    tresult writeResult = kResultOk;
    tresult tellResult = kResultOk;
    tresult seekResult = kResultOk;
    int32_t forceReadCount = 0;  // nonzero: report this count
    int64_t reportedEnd = -1;    // >= 0: where a seek to the end lands
    int reads = 0, writes = 0, seeks = 0;

    int64_t size() const { return virtualSize >= 0 ? virtualSize : int64_t(data.size()); }
    IBStream* stream() { return &iface; }

    static FakeStream& self(void* p) { return *reinterpret_cast<FakeStream*>(p); }
    static tresult read(void* p, void* buf, int32_t n, int32_t* got) {
        FakeStream& s = self(p);
        ++s.reads;
        if (s.readResult != kResultOk) return s.readResult;
        const auto left = static_cast<size_t>(std::max<int64_t>(0, s.size() - s.pos));
        const size_t k = std::min({static_cast<size_t>(n), left, s.maxPerRead});
        if (s.virtualSize >= 0) {
            std::memset(buf, 0, k);
        } else {
            std::memcpy(buf, s.data.data() + s.pos, k);
        }
        s.pos += static_cast<int64_t>(k);
        *got = s.forceReadCount != 0 ? s.forceReadCount : static_cast<int32_t>(k);
        return kResultOk;
    }
    static tresult write(void* p, void* buf, int32_t n, int32_t* written) {
        FakeStream& s = self(p);
        ++s.writes;
        if (s.writeResult != kResultOk) return s.writeResult;
        const size_t k = std::min(static_cast<size_t>(n), s.acceptWrite);
        const auto* b = static_cast<const uint8_t*>(buf);
        s.data.insert(s.data.end(), b, b + k);
        *written = static_cast<int32_t>(k);
        return kResultOk;
    }
    static tresult seek(void* p, int64_t to, int32_t mode, int64_t* result) {
        FakeStream& s = self(p);
        ++s.seeks;
        if (s.seekResult != kResultOk) return s.seekResult;
        const int64_t end = s.reportedEnd >= 0 ? s.reportedEnd : s.size();
        s.pos = mode == kIBSeekEnd ? end + to : (mode == kIBSeekCur ? s.pos + to : to);
        if (result != nullptr) *result = s.pos;
        return kResultOk;
    }
    static tresult tell(void* p, int64_t* pos) {
        FakeStream& s = self(p);
        if (s.tellResult != kResultOk) return s.tellResult;
        *pos = s.pos;
        return kResultOk;
    }
    static constexpr IBStreamVtbl kVtbl = {nullptr, nullptr, nullptr, read, write, seek, tell};
};

std::vector<uint8_t> counting(size_t n) {
    std::vector<uint8_t> v(n);
    std::iota(v.begin(), v.end(), uint8_t{0});
    return v;
}

TEST(StreamWrapper, ReadPassesThroughAndReportsFailures) {
    FakeStream s;
    s.data = counting(10);
    StreamWrapper w(s.stream());
    uint8_t buf[4];
    EXPECT_EQ(w.Read(std::span<uint8_t>(buf, 0)).value, 0);
    EXPECT_EQ(s.reads, 0);  // an empty buffer makes no host call
    const auto r = w.Read(buf);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.value, 4);
    EXPECT_EQ(buf[3], 3);

    struct Case {
        tresult result;
        int32_t count;
        std::string want;
        const common::Error& base;
    } cases[] = {
        {-1, 0, "vst3: stream read failed with tresult 0xFFFFFFFF", ErrStreamFailure},
        {kResultFalse, 0, "vst3: stream read failed with tresult 0x00000001", ErrStreamFailure},
        {kResultOk, -3, "invalid length", ErrInvalidLength},
        {kResultOk, 5, "invalid length", ErrInvalidLength},  // more than asked
    };
    for (const Case& c : cases) {
        s.readResult = c.result;
        s.forceReadCount = c.count;
        const auto bad = w.Read(buf);
        EXPECT_EQ(bad.err.message(), c.want);
        EXPECT_TRUE(bad.err.Is(c.base)) << c.want;
    }
    EXPECT_EQ(ErrorCode(StreamError{"read", -1}.Err()), -6);
}

TEST(StreamWrapper, WriteSeekAndTellReportFailures) {
    FakeStream s;
    StreamWrapper w(s.stream());
    const std::vector<uint8_t> bytes = counting(68);
    EXPECT_EQ(w.Write({}).value, 0);
    EXPECT_EQ(s.writes, 0);
    ASSERT_TRUE(w.WriteAll(bytes).ok());
    EXPECT_EQ(s.writes, 1);  // the whole chunk in one host write
    EXPECT_EQ(s.data, bytes);

    s.acceptWrite = 60;
    const auto shortWrite = w.Write(bytes);
    EXPECT_EQ(shortWrite.value, 60);
    EXPECT_TRUE(shortWrite.err.SameAs(ErrShortWrite));
    EXPECT_TRUE(w.WriteAll(bytes).SameAs(ErrShortWrite));

    s.writeResult = 3;
    s.seekResult = -2;
    s.tellResult = 0x7FFFFFFF;
    EXPECT_EQ(w.Write(bytes).err.message(), "vst3: stream write failed with tresult 0x00000003");
    EXPECT_EQ(w.Seek(0, SeekSet).err.message(), "vst3: stream seek failed with tresult 0xFFFFFFFE");
    EXPECT_EQ(w.Tell().err.message(), "vst3: stream tell failed with tresult 0x7FFFFFFF");
    EXPECT_TRUE(w.Tell().err.Is(ErrStreamFailure));
}

TEST(StreamWrapper, NullStreamFailsEveryCall) {
    StreamWrapper w(nullptr);
    uint8_t b[1] = {1};
    EXPECT_TRUE(w.Read(b).err.SameAs(ErrNilStream));
    EXPECT_TRUE(w.Write(b).err.SameAs(ErrNilStream));
    EXPECT_TRUE(w.Seek(0, SeekSet).err.SameAs(ErrNilStream));
    EXPECT_TRUE(w.Tell().err.SameAs(ErrNilStream));
    EXPECT_TRUE(w.ReadAll().err.SameAs(ErrNilStream));
    EXPECT_TRUE(w.WriteAll(b).SameAs(ErrNilStream));
}

TEST(StreamWrapper, ReadAllFromWhereTheStreamStands) {
    struct Case {
        const char* what;
        size_t size;
        int64_t pos;
        bool tellFails, seekFails;
        size_t maxPerRead;
        size_t wantFrom, wantLen;
    } cases[] = {
        {"whole stream", 68, 0, false, false, SIZE_MAX, 0, 68},
        {"sitting 10 bytes in", 78, 10, false, false, SIZE_MAX, 10, 68},
        {"sized read across short reads", 78, 10, false, false, 7, 10, 68},
        {"at the end", 78, 78, false, false, SIZE_MAX, 78, 0},
        {"tell fails: chunks of 4096 and 904", 5000, 0, true, false, SIZE_MAX, 0, 5000},
        {"tell fails while 10 bytes in", 5000, 10, true, false, SIZE_MAX, 10, 4990},
        {"tell fails: a short chunk ends the read", 5000, 0, true, false, 100, 0, 100},
        {"seek fails: chunked from the current position", 5000, 10, false, true, SIZE_MAX, 10,
         4990},
        {"exactly one full chunk then the end", 4096, 0, true, false, SIZE_MAX, 0, 4096},
    };
    for (const Case& c : cases) {
        FakeStream s;
        s.data = counting(c.size);
        s.pos = c.pos;
        s.tellResult = c.tellFails ? kResultFalse : kResultOk;
        s.seekResult = c.seekFails ? kResultFalse : kResultOk;
        s.maxPerRead = c.maxPerRead;
        const auto got = StreamWrapper(s.stream()).ReadAll();
        ASSERT_TRUE(got.ok()) << c.what << ": " << got.err.message();
        const auto from = s.data.begin() + static_cast<long>(c.wantFrom);
        EXPECT_EQ(got.value, std::vector<uint8_t>(from, from + static_cast<long>(c.wantLen)))
            << c.what;
        if (!c.tellFails && !c.seekFails && c.wantLen == 0) {
            EXPECT_EQ(s.pos, c.pos) << c.what;  // sought back
        }
    }
}

TEST(StreamWrapper, ReadAllFailures) {
    {
        FakeStream s;  // reports more than the limit: refused before reading
        s.virtualSize = MaxStreamSize + 1;
        EXPECT_TRUE(StreamWrapper(s.stream()).ReadAll().err.SameAs(ErrInvalidLength));
        EXPECT_EQ(s.reads, 0);
    }
    {
        FakeStream s;  // exactly the limit is read
        s.virtualSize = MaxStreamSize;
        const auto got = StreamWrapper(s.stream()).ReadAll();
        ASSERT_TRUE(got.ok());
        EXPECT_EQ(got.value.size(), static_cast<size_t>(MaxStreamSize));
    }
    {
        FakeStream s;  // unsized and endless in full chunks: stops past the limit
        s.virtualSize = MaxStreamSize + 2 * readChunkSize;
        s.tellResult = kResultFalse;
        EXPECT_TRUE(StreamWrapper(s.stream()).ReadAll().err.SameAs(ErrInvalidLength));
        EXPECT_LE(s.pos, MaxStreamSize + int64_t(readChunkSize));
    }
    {
        FakeStream s;
        s.data = counting(100);
        s.readResult = -1;
        EXPECT_EQ(StreamWrapper(s.stream()).ReadAll().err.message(),
                  "vst3: stream read failed with tresult 0xFFFFFFFF");
        s.tellResult = kResultFalse;
        EXPECT_TRUE(StreamWrapper(s.stream()).ReadAll().err.Is(ErrStreamFailure));
    }
    {
        FakeStream s;  // says 100 bytes, delivers 60
        s.data = counting(60);
        s.reportedEnd = 100;
        const auto got = StreamWrapper(s.stream()).ReadAll();
        ASSERT_TRUE(got.ok());
        EXPECT_EQ(got.value, counting(60));
    }
    {
        FakeStream s;  // claims 200 MiB for a 68-byte chunk: nothing is filled in advance
        s.data = counting(68);
        s.reportedEnd = 200 << 20;
        const auto got = StreamWrapper(s.stream()).ReadAll();
        ASSERT_TRUE(got.ok());
        EXPECT_EQ(got.value, counting(68));
        EXPECT_LE(got.value.capacity(), readChunkSize);
    }
}

}  // namespace
}  // namespace vst3
