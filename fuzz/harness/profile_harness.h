#pragma once
// Profile reader and writer: random file bytes, then a random run of reads and
// writes against the file. The operations are drawn from the end of the input,
// the file is what is left at its front, so level files make good seeds.
//
// Checked after every step:
//  - a read gives at most 254 bytes;
//  - a write to a small regular file succeeds and leaves no stray file behind,
//    unless its section or key could read back as another, when it is
//    refused and the file stays as it was;
//  - after writing a one-line value, a read of that key gives it back;
//  - a write changes no other key: every name read before reads the same;
//  - writing the same value again leaves the file byte for byte as it was;
//  - the same writes made into the file held in memory, then saved once, give
//    the very bytes the writes one by one gave;
//  - each run of writes between two reads, made into one section together
//    (ProfileFile::WriteSection, under the folder's lock) and one by one, with
//    some keys again in other case, answers alike, gives the same bytes, reads
//    alike afterwards and saves the same file; and again on what was saved.
#include <cstddef>
#include <cstdint>
#include <string>

#include "harness/fuzz_util.h"

namespace fuzz {

// One input; dir is a scratch folder of the caller's.
void RunProfileInput(const uint8_t* data, size_t size, const std::string& dir);

}  // namespace fuzz
