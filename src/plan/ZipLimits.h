// How much we agree to unpack from a zip archive that came from outside. An
// archive states its entries' sizes in a few bytes and deflate can grow a
// kilobyte into a megabyte, so a hostile archive could fill the disk or the
// memory; these caps stop it with a message. They are far above what a plan,
// its pictures, a figure library or the help archive need.
#pragma once

#include <cstdint>

namespace krvvu {

struct ZipLimits {
    // Entries an archive may hold.
    int64_t maxEntries = 10000;
    // Unpacked bytes of one entry.
    int64_t maxEntryBytes = 256LL * 1024 * 1024;
    // Unpacked bytes of all the entries taken from one archive.
    int64_t maxTotalBytes = 512LL * 1024 * 1024;
    // Unpacked bytes per packed byte. Plans and pictures pack at most a few
    // dozen to one; deflate's ceiling is about a thousand, which only made-up
    // data reaches. Entries up to ratioFreeBytes are not held to it.
    int64_t maxRatio = 400;
    int64_t ratioFreeBytes = 16LL * 1024 * 1024;
};

// A zip-packed plan: its plan entry may be as large as the largest plan we
// read (a million elements are 323 MB).
inline ZipLimits PackedPlanLimits() {
    ZipLimits l;
    l.maxEntryBytes = 1024LL * 1024 * 1024;
    l.maxTotalBytes = 1536LL * 1024 * 1024;
    return l;
}

}  // namespace krvvu
