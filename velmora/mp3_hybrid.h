// The hybrid filter bank of Layer III: alias reduction and the IMDCT of each subband with
// overlap-add, from frequency lines to subband samples.
#pragma once

// Alias-reduction butterflies between subbands sb - 1 and sb for sb = 1 .. subbands - 1 of the
// 576 lines in xr.
void Mp3AliasReduce(float* xr, int subbands);

// 36-point IMDCT of one subband's 18 lines with the window of block type 0, 1 or 3, overlap-added
// with the overlap of the granule before: out[t * stride] = first half + prev[t * stride], and
// prev[t * stride] becomes the second half, t = 0..17.
void Mp3Imdct36(const float* in, float* out, int stride, float* prev, int blockType);

// The same for the four subbands whose lines start at in, in + 18, in + 36 and in + 54, with
// out and prev laid out time-major with 32 subbands a row (lane k at column k).
void Mp3Imdct36x4(const float* in, float* out, float* prev, int blockType);

// Three 12-point IMDCTs of one subband of short-block lines in reordered form (line 3k + w is
// frequency k of window w), windowed, overlapped and added as Mp3Imdct36 does.
void Mp3Imdct12(const float* in, float* out, int stride, float* prev);
