/*
 * Splits an EMF byte stream into records and checks its frame, reporting problems as gtest
 * failures rather than by throwing. ParseEmf reads each record's type and size as little-endian
 * words and copies the record's bytes. It stops with a failure at a size smaller than 8, not a
 * multiple of 4, or running past the end. It then checks the header's " EMF" signature, the total
 * byte and record counts, and that the last record is EOF. Types and OfType then sort the parsed
 * records by type.
 */
#include "export/EmfCheck.h"

#include <gtest/gtest.h>

namespace krvvu::test {

uint32_t EmfRecord::U32(int at) const {
    // An offset outside the record reads as 0 instead of failing, so a short record's missing
    // fields come back as zero.
    if (at < 0 || at + 4 > bytes.size()) return 0;
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData() + at);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

std::vector<EmfRecord> ParseEmf(const QByteArray& emf) {
    std::vector<EmfRecord> out;
    qsizetype pos = 0;
    while (pos + 8 <= emf.size()) {
        EmfRecord r;
        // Only the 8-byte type and size prefix is copied at first, because the record's length is
        // not known until then.
        r.bytes = emf.mid(pos, 8);
        r.type = r.U32(0);
        const uint32_t size = r.U32(4);
        if (size < 8 || size % 4 != 0 || pos + qsizetype(size) > emf.size()) {
            ADD_FAILURE() << "record " << out.size() << " of type " << r.type << " has size " << size;
            return out;
        }
        r.bytes = emf.mid(pos, size);
        out.push_back(r);
        pos += size;
    }
    EXPECT_EQ(pos, emf.size());
    if (out.empty()) {
        ADD_FAILURE() << "no records";
        return out;
    }
    EXPECT_EQ(out.front().type, emf::kHeader);
    // The header is the first record, and its fields at offsets 48 and 52 hold the file's byte
    // count and record count.
    EXPECT_EQ(out.front().U32(40), 0x464D4520u);  // " EMF"
    EXPECT_EQ(out.front().U32(48), uint32_t(emf.size()));
    EXPECT_EQ(out.front().U32(52), uint32_t(out.size()));
    EXPECT_EQ(out.back().type, emf::kEof);
    return out;
}

std::vector<uint32_t> Types(const std::vector<EmfRecord>& records) {
    std::vector<uint32_t> t;
    for (const EmfRecord& r : records) t.push_back(r.type);
    return t;
}

// The pointers point into records, so they stay valid only as long as that vector lives unchanged.
std::vector<const EmfRecord*> OfType(const std::vector<EmfRecord>& records, uint32_t type) {
    std::vector<const EmfRecord*> out;
    for (const EmfRecord& r : records)
        if (r.type == type) out.push_back(&r);
    return out;
}

}  // namespace krvvu::test
