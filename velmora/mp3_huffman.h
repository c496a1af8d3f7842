// Huffman decoding of one granule's spectral values (big-value pairs and count1 quadruples).
#pragma once

#include "velmora/mp3_stream.h"

struct Mp3HuffGranule {
  int tables[3];      // table_select of the big-value regions
  int regionEnd[3];   // first line after each region (at most 576, non-decreasing)
  int count1Table;    // 0: table A, 1: table B
  int endBit;         // reservoir bit position where the granule's part 2 and 3 end
};

// The largest value a pair can code: 15 + 13 linbits.
constexpr int kMp3MaxValue = 15 + 8191;

// Decodes values v from the reservoir's read position into out[0..575] as sign(v) |v|^(4/3),
// ready for their gains: pairs up to regionEnd[2] and then quadruples while 4 more values fit in
// 576, both only while bits remain before endBit; a pair or quadruple that ends past endBit is
// dropped. Values after the last decoded one are zero; the
// reservoir is left at endBit. Returns the number of values decoded.
int Mp3HuffmanDecode(TMp3BitReserve& reserve, const Mp3HuffGranule& g, float* out);

// Decodes one big-value pair (with linbits and signs) from a bit string, for tests of the
// tables: bits holds the first bits to read at its top. Returns the bits used, 0 for table 0.
int Mp3HuffmanDecodePair(int table, uint64_t bits, int* x, int* y);
