/*
 * Writes and reads the state chunk: header, version, parameter count, ID and value pairs, then a
 * marker and the optional custom section. Saving streams the parameters straight to the writer but
 * buffers the custom section, whose length must precede it. Loading decodes the parameters into a
 * pending list, runs the custom loader and then sets the values, so a damaged chunk leaves the
 * parameters untouched. The reading order must mirror the writing order, because the fields carry
 * no tags.
 */
#include "framework/state/manager.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/format.hpp"

namespace framework::state {

namespace {

constexpr uint8_t kMagic[magicHeaderSize] = {'T', 'A', 'R', 'N', 'E', 'L'};

}  // namespace

common::Error Manager::Save(Writer& w) const {
    if (registry_ == nullptr) return ErrNilRegistry;
    const std::vector<param::Parameter*> params = registry_->All();
    if (common::Error err = WriteAll(w, kMagic))
        return common::Errorf("write state header: %w", err);
    if (common::Error err = WriteU32(w, FormatVersion)) {
        return common::Errorf("write state version: %w", err);
    }
    // Load reads the count as a signed 32-bit number and rejects negatives, so 2^31 or more could
    // not be read back.
    if (params.size() >= (size_t{1} << 31)) {
        return common::Errorf("%w: %d parameters exceed the format limit", ErrInvalidFormat,
                              params.size());
    }
    if (common::Error err = WriteU32(w, static_cast<uint32_t>(params.size()))) {
        return common::Errorf("write parameter count: %w", err);
    }
    // Each parameter takes 12 bytes, 4 for the ID and 8 for the value. Two parameters without
    // custom state make a chunk of 6 + 4 + 4 + 24 + 4 = 42 bytes.
    for (const param::Parameter* p : params) {
        if (common::Error err = WriteU32(w, p->ID)) {
            return common::Errorf("write parameter %d id: %w", p->ID, err);
        }
        if (common::Error err = WriteF64(w, p->GetNormalized())) {
            return common::Errorf("write parameter %d value: %w", p->ID, err);
        }
    }
    return saveCustom(w);
}

common::Error Manager::saveCustom(Writer& w) const {
    if (!customSave_) {
        // The marker is written even without a save function, since loadCustom expects one in each
        // chunk.
        if (common::Error err = WriteU32(w, 0)) {
            return common::Errorf("write custom state marker: %w", err);
        }
        return {};
    }
    // Buffered first to learn the length. If the save function fails, neither the marker nor any
    // part of the section reaches the writer.
    BufferWriter buf;
    if (common::Error err = customSave_(buf)) return common::Errorf("save custom state: %w", err);
    if (common::Error err = WriteU32(w, 1)) {
        return common::Errorf("write custom state marker: %w", err);
    }
    if (common::Error err = WriteU64(w, buf.Bytes().size())) {
        return common::Errorf("write custom state length: %w", err);
    }
    if (common::Error err = WriteAll(w, buf.Bytes())) {
        return common::Errorf("write custom state: %w", err);
    }
    return {};
}

common::Error Manager::Load(Reader& r) const {
    if (registry_ == nullptr) return ErrNilRegistry;
    uint8_t magic[magicHeaderSize];
    if (common::Error err = ReadFull(r, magic)) return common::Errorf("read state header: %w", err);
    if (std::memcmp(magic, kMagic, magicHeaderSize) != 0) {
        return common::Errorf("%w: bad magic header", ErrInvalidFormat);
    }
    uint32_t version = 0;
    if (common::Error err = ReadU32(r, version)) {
        return common::Errorf("read state version: %w", err);
    }
    // With FormatVersion 2, versions 1 and 2 pass; 0 and 3 are refused before anything that
    // depends on the layout is read.
    if (version == 0 || version > FormatVersion) {
        return common::Errorf("%w: %d (supported: 1..%d)", ErrUnsupportedVersion, version,
                              FormatVersion);
    }
    uint32_t rawCount = 0;
    if (common::Error err = ReadU32(r, rawCount)) {
        return common::Errorf("read parameter count: %w", err);
    }
    const auto count = static_cast<int32_t>(rawCount);
    if (count < 0)
        return common::Errorf("%w: negative parameter count %d", ErrInvalidFormat, count);

    std::vector<pendingValue> pending;
    if (common::Error err = decodeParams(r, count, pending)) return err;
    // The custom loader runs before the new values are set, so it still sees the old parameter
    // values.
    const common::Error custom = loadCustom(r, version);
    // A missing loader is not fatal: the parameters are applied below and the caller still gets
    // ErrNoCustomLoader. Other errors stop here with no value set.
    if (custom && !custom.Is(ErrNoCustomLoader)) return custom;
    // Values are set in chunk order, so for an ID that occurs twice the later value is set last.
    for (const pendingValue& v : pending) v.param->SetNormalized(v.value);
    return custom;
}

common::Error Manager::decodeParams(Reader& r, int32_t count,
                                    std::vector<pendingValue>& out) const {
    // The count comes from the chunk: reserve only what the registry can use.
    out.reserve(static_cast<size_t>(std::min(count, registry_->Count())));
    for (int32_t i = 0; i < count; ++i) {
        uint32_t id = 0;
        if (common::Error err = ReadU32(r, id)) return common::Errorf("read parameter id: %w", err);
        double value = 0;
        if (common::Error err = ReadF64(r, value)) {
            return common::Errorf("read parameter %d value: %w", id, err);
        }
        param::Parameter* p = registry_->Get(id);
        // An unknown ID is skipped after its value has been read, which keeps the stream lined up
        // with the next pair. Its value is not checked for being finite.
        if (p == nullptr) continue;
        // Our saves hold finite values only: such a chunk is damaged, and
        // no value of it can stand in for NaN.
        if (!std::isfinite(value)) {
            return common::Errorf("%w: parameter %d value %v is not finite", ErrInvalidFormat, id,
                                  value);
        }
        out.push_back({p, value});
    }
    return {};
}

common::Error Manager::loadCustom(Reader& r, uint32_t version) const {
    uint32_t marker = 0;
    if (common::Error err = ReadU32(r, marker)) {
        return common::Errorf("read custom state marker: %w", err);
    }
    // Any marker other than zero means a custom section follows.
    if (marker == 0) return {};
    if (version >= customStateFramedVersion) {
        uint64_t length = 0;
        if (common::Error err = ReadU64(r, length)) {
            return common::Errorf("read custom state length: %w", err);
        }
        // Checked before any of the section is read. The limit is 64 << 20, or 67108864 bytes, and
        // a length of exactly that passes.
        if (length > maxCustomStateSize) {
            return common::Errorf("%w: custom state length %d exceeds limit %d", ErrInvalidFormat,
                                  length, maxCustomStateSize);
        }
        if (!customLoad_) {
            // Steps over the framed section, so the reader ends up just behind it although nothing
            // could load it.
            if (common::Error err = DiscardN(r, length)) {
                return common::Errorf("skip custom state: %w", err);
            }
            return ErrNoCustomLoader;
        }
        // The loader gets ErrEOF at the end of its section and cannot read into whatever follows
        // the chunk.
        LimitedReader section(r, length);
        if (common::Error err = customLoad_(section)) {
            return common::Errorf("load custom state: %w", err);
        }
        // A loader may stop early; the unread rest is dropped so that the reader stands at the end
        // of the section.
        if (common::Error err = DiscardAll(section)) {
            return common::Errorf("skip trailing custom state: %w", err);
        }
        return {};
    }
    // Version 1 stored no length, so the section runs to the end of the data: it is drained here,
    // or given to the loader without a limit below.
    if (!customLoad_) {
        if (common::Error err = DiscardAll(r)) return common::Errorf("skip custom state: %w", err);
        return ErrNoCustomLoader;
    }
    if (common::Error err = customLoad_(r)) return common::Errorf("load custom state: %w", err);
    return {};
}

}  // namespace framework::state
