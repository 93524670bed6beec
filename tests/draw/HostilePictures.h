// Picture files a hostile plan could name, made by our own writers: a
// metafile header that claims a large picture and holds nothing else, and
// an enhanced metafile of random records.
#pragma once

#include <QByteArray>
#include <cstdint>

namespace krvvu::test {

// A placeable WMF of no records whose header claims width x height pixels
// at 96 dots per inch (46 bytes whatever the size).
QByteArray EmptyWmfClaiming(int16_t width, int16_t height);

// An EMF of width x height pixels and about `bytes` bytes of random records:
// every record's size is right, its type any of the drawing and state
// types, its numbers small, inside the picture or anything at all. Stores
// in `records` how many records follow the header.
QByteArray RandomRecordsEmf(uint32_t seed, int32_t width, int32_t height, int32_t bytes, int64_t& records);

}  // namespace krvvu::test
