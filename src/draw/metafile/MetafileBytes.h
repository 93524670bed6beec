// Bounds-checked little-endian reading of metafile records. Every read names
// an offset inside one record; a read that would pass the record's end gives
// 0, so a short or lying record can never make the player look past the
// bytes it was given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace krvvu::metafile {

class Bytes {
public:
    Bytes() = default;
    explicit Bytes(std::span<const uint8_t> data) : d_(data) {}

    size_t Size() const { return d_.size(); }
    bool Has(size_t offset, size_t count) const { return offset <= d_.size() && count <= d_.size() - offset; }
    std::span<const uint8_t> Span() const { return d_; }
    // The bytes offset .. offset + count; empty when they are not all there.
    Bytes Sub(size_t offset, size_t count) const {
        return Has(offset, count) ? Bytes(d_.subspan(offset, count)) : Bytes();
    }
    // From offset to the end; empty past the end.
    Bytes From(size_t offset) const { return offset <= d_.size() ? Bytes(d_.subspan(offset)) : Bytes(); }

    uint8_t U8(size_t offset) const { return Has(offset, 1) ? d_[offset] : 0; }
    uint16_t U16(size_t offset) const {
        return Has(offset, 2) ? uint16_t(d_[offset] | unsigned(d_[offset + 1]) << 8) : 0;
    }
    int16_t I16(size_t offset) const { return int16_t(U16(offset)); }
    uint32_t U32(size_t offset) const {
        if (!Has(offset, 4)) return 0;
        return uint32_t(d_[offset]) | uint32_t(d_[offset + 1]) << 8 | uint32_t(d_[offset + 2]) << 16 |
               uint32_t(d_[offset + 3]) << 24;
    }
    int32_t I32(size_t offset) const { return int32_t(U32(offset)); }
    float F32(size_t offset) const {
        const uint32_t bits = U32(offset);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }

private:
    std::span<const uint8_t> d_;
};

}  // namespace krvvu::metafile
