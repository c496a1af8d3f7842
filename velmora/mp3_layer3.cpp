/*
 * Turns the frame held by the bit stream into PCM, one granule of 576 lines per channel at a time.
 * The frame's main data goes into a bit reservoir, from which scale factors and Huffman values are
 * read, scaled, combined across channels, and passed through the hybrid filter bank to the synths
 * and the output. Both channels of a granule must be requantized before the stereo step, and that
 * step must precede the filter bank. Overlaps, the reservoir and its byte positions carry over
 * between frames, so a jump in the stream requires a Reset. The spectrum and work buffers are
 * reused by successive channels, which makes the call order in DecodeFrame binding.
 */
#include "velmora/mp3_layer3.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "velmora/mp3_huffman.h"
#include "velmora/mp3_hybrid.h"
#include "velmora/mp3_tables.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Layer3Tables {
  float quarter[4];            // 2^(r / 4)
  float is1[7][2];             // MPEG-1 intensity: left and right factor by position
  float is2[2][32][2];         // MPEG-2 intensity by intensity scale and position
  uint16_t reorder[6][576];    // short blocks: coded line -> line of frequency-major order

  Layer3Tables() {
    for (int r = 0; r < 4; ++r) quarter[r] = static_cast<float>(std::pow(2.0, r / 4.0));
    for (int p = 0; p < 7; ++p) {
      // tan / (1 + tan) and 1 / (1 + tan), written without the pole at position 6.
      const double s = std::sin(p * kPi / 12), c = std::cos(p * kPi / 12);
      // Position 0 gives factors 0 and 1, position 3 gives one half to both sides, and position 6
      // gives 1 and 0.
      is1[p][0] = static_cast<float>(s / (s + c));
      is1[p][1] = static_cast<float>(p == 6 ? 0.0 : c / (s + c));
    }
    for (int scale = 0; scale < 2; ++scale) {
      const double io = scale ? std::sqrt(0.5) : std::pow(2.0, -0.25);
      for (int p = 0; p < 32; ++p) {
        double l = 1.0, r = 1.0;
        // Odd positions weaken the left side and even ones the right; position 0 leaves both at 1.
        // With scale 1, position 3 gives left sqrt(0.5)^2 = 0.5 and right 1, and position 4 gives
        // the reverse.
        if (p & 1) l = std::pow(io, (p + 1) / 2);
        else if (p) r = std::pow(io, p / 2);
        is2[scale][p][0] = static_cast<float>(l);
        is2[scale][p][1] = static_cast<float>(r);
      }
    }
    for (int t = 0; t < 6; ++t) {
      const uint16_t* s = mp3tab::kSfbShort[t];
      for (int sfb = 0; sfb < 13; ++sfb) {
        const int start = s[sfb], n = s[sfb + 1] - s[sfb];
        for (int w = 0; w < 3; ++w)
          for (int f = 0; f < n; ++f) reorder[t][3 * start + w * n + f] = static_cast<uint16_t>(3 * start + 3 * f + w);
      }
    }
  }
};

const Layer3Tables g_l3;

// 2^(q / 4) without a pow call: the low two bits pick the fraction and the shift rounds down,
// which also works for negative q. For q = -5 the fraction is 3 and the exponent -2, giving
// 2^(0.75 - 2) = 2^-1.25.
inline float Pow2Quarter(int q) { return std::ldexp(g_l3.quarter[q & 3], q >> 2); }

}  // namespace

// The references and synth pointers are kept but not owned, so those objects must outlive the
// decoder.
TMp3Layer3::TMp3Layer3(TMp3BitStream& stream, TMp3Header& header, TMp3Synth* left, TMp3Synth* right,
                       TMp3Output& output, int channelChoice)
    : m_stream(stream), m_header(header), m_left(left), m_right(right), m_output(output), m_choice(channelChoice) {
  m_granules = header.version == 1 ? 2 : 1;
  m_channels = header.mode == 3 ? 1 : 2;
  // Row of the band tables: MPEG-1 rates start at row 3 and the low rates at row 0.
  m_sfreq = header.sampleIndex + (header.version == 1 ? 3 : 0);
  if (m_channels == 1) {
    // The first and last channel limit just the filter bank and synthesis. The spectra of all
    // coded channels are still decoded, since the stereo step and the position in the reservoir
    // depend on them.
    m_firstChannel = m_lastChannel = 0;
  } else if (m_choice == 2) {
    m_firstChannel = m_lastChannel = 1;
  } else if (m_choice == 1 || m_choice == 3) {
    m_firstChannel = m_lastChannel = 0;
  } else {
    m_firstChannel = 0;
    m_lastChannel = 1;
  }
  std::memset(m_is, 0, sizeof(m_is));
  std::memset(m_ro, 0, sizeof(m_ro));
  std::memset(m_lr, 0, sizeof(m_lr));
  std::memset(m_work, 0, sizeof(m_work));
  std::memset(m_hyb, 0, sizeof(m_hyb));
  std::memset(m_pcm, 0, sizeof(m_pcm));
  Reset();
}

void TMp3Layer3::Reset() {
  // With an empty reservoir and a start of 0, DecodeFrame returns false for frames whose main data
  // begins in an earlier frame, until enough bytes have been gathered again.
  m_frameStart = 0;
  std::memset(m_prev, 0, sizeof(m_prev));
  // Must be cleared together with m_prev: subbands at or above this limit are taken to have a zero
  // overlap.
  m_prevLimit[0] = m_prevLimit[1] = 0;
  m_reserve = TMp3BitReserve();
}

// ---------------------------------------------------------------------------------------------
// Side information and scale factors

void TMp3Layer3::ReadGranule(Granule& g) {
  // The fields are read in bitstream order, so these calls cannot be rearranged. Both branches on
  // window_switching consume 22 bits, which keeps a granule at 59 bits for MPEG-1 and 63 for
  // MPEG-2.
  TMp3BitStream& b = m_stream;
  const bool v1 = m_header.version == 1;
  g.part2_3_length = static_cast<int>(b.GetBits(12));
  g.big_values = static_cast<int>(b.GetBits(9));
  g.global_gain = static_cast<int>(b.GetBits(8));
  g.scalefac_compress = static_cast<int>(b.GetBits(v1 ? 4 : 9));
  g.window_switching = static_cast<int>(b.GetBits(1));
  if (g.window_switching) {
    g.block_type = static_cast<int>(b.GetBits(2));
    g.mixed_block = static_cast<int>(b.GetBits(1));
    g.table_select[0] = static_cast<int>(b.GetBits(5));
    g.table_select[1] = static_cast<int>(b.GetBits(5));
    // Window-switched granules send two tables, because their big values have two regions and the
    // third is empty.
    g.table_select[2] = 0;
    for (int& s : g.subblock_gain) s = static_cast<int>(b.GetBits(3));
    g.region0_count = (g.block_type == 2 && !g.mixed_block) ? 8 : 7;
    g.region1_count = 20 - g.region0_count;
  } else {
    g.block_type = 0;
    g.mixed_block = 0;
    for (int& t : g.table_select) t = static_cast<int>(b.GetBits(5));
    for (int& s : g.subblock_gain) s = 0;
    g.region0_count = static_cast<int>(b.GetBits(4));
    g.region1_count = static_cast<int>(b.GetBits(3));
  }
  // MPEG-2 sends no such bit; ReadScaleFactors2 derives it from scalefac_compress and may set it
  // later.
  g.preflag = v1 ? static_cast<int>(b.GetBits(1)) : 0;
  g.scalefac_scale = static_cast<int>(b.GetBits(1));
  g.count1table_select = static_cast<int>(b.GetBits(1));
}

void TMp3Layer3::ReadSideInfo() {
  // The bits read here add up to whole bytes: 32 for MPEG-1 stereo (9 + 3 + 8 + 4 x 59 = 256
  // bits), 17 for MPEG-1 mono and MPEG-2 stereo, 9 for MPEG-2 mono.
  TMp3BitStream& b = m_stream;
  if (m_header.version == 1) {
    m_si.main_data_begin = static_cast<int>(b.GetBits(9));
    m_si.private_bits = static_cast<int>(b.GetBits(m_channels == 1 ? 5 : 3));
    for (int ch = 0; ch < m_channels; ++ch)
      for (int& s : m_si.ch[ch].scfsi) s = static_cast<int>(b.GetBits(1));
    // Granule 0 of all channels comes before granule 1 of any channel.
    for (int gr = 0; gr < 2; ++gr)
      for (int ch = 0; ch < m_channels; ++ch) ReadGranule(m_si.ch[ch].gr[gr]);
  } else {
    m_si.main_data_begin = static_cast<int>(b.GetBits(8));
    m_si.private_bits = static_cast<int>(b.GetBits(m_channels == 1 ? 1 : 2));
    for (int ch = 0; ch < m_channels; ++ch) {
      for (int& s : m_si.ch[ch].scfsi) s = 0;
      ReadGranule(m_si.ch[ch].gr[0]);
    }
  }
}

// Reads MPEG-1 scale factors from the reservoir. scalefac_compress selects two bit widths, the
// first for the lower bands and the second for the upper ones.
void TMp3Layer3::ReadScaleFactors1(int ch, int gr) {
  const Granule& g = m_si.ch[ch].gr[gr];
  const int slen1 = mp3tab::kSlen[g.scalefac_compress & 15][0];
  const int slen2 = mp3tab::kSlen[g.scalefac_compress & 15][1];
  int* lng = m_scaleLong[ch];
  int (*sht)[13] = m_scaleShort[ch];
  if (IsShort(g)) {
    int first = 0;
    if (g.mixed_block) {
      // In a mixed block the 8 lowest long bands cover the same 36 lines as short bands 0 to 2, so
      // the short factors start at band 3.
      for (int sfb = 0; sfb < 8; ++sfb) lng[sfb] = static_cast<int>(m_reserve.GetBits(slen1));
      first = 3;
    }
    for (int sfb = first; sfb < 12; ++sfb)
      for (int w = 0; w < 3; ++w) sht[w][sfb] = static_cast<int>(m_reserve.GetBits(sfb < 6 ? slen1 : slen2));
    // The top band has no transmitted factor, yet Requantize reads one for it.
    for (int w = 0; w < 3; ++w) sht[w][12] = 0;
    return;
  }
  // Granule 1 reuses granule 0's factors of every group whose scfsi bit is set.
  static const int kGroup[5] = {0, 6, 11, 16, 21};
  for (int grp = 0; grp < 4; ++grp) {
    // Skipping is enough for the reuse, as m_scaleLong still holds what granule 0 read. Nothing
    // may overwrite it between the two granules.
    if (gr != 0 && m_si.ch[ch].scfsi[grp]) continue;
    for (int sfb = kGroup[grp]; sfb < kGroup[grp + 1]; ++sfb)
      lng[sfb] = static_cast<int>(m_reserve.GetBits(grp < 2 ? slen1 : slen2));
  }
  lng[21] = lng[22] = 0;
}

// Reads MPEG-2 scale factors: scalefac_compress is unpacked into four bit widths and a row of the
// partition table, the factors are read into a flat list, and the list is then dealt out to long
// and short bands.
void TMp3Layer3::ReadScaleFactors2(int ch, int gr) {
  Granule& g = m_si.ch[ch].gr[gr];
  const int sc = g.scalefac_compress;
  const bool intensityRight = ch == 1 && m_header.mode == 1 && (m_header.modeExtension & 1);
  int slen[4] = {0, 0, 0, 0};
  int row;
  if (!intensityRight) {
    if (sc < 400) {
      // For sc = 237, sc >> 4 is 14, giving widths 2 and 4, and the low four bits, 13, give 3 and
      // 1.
      slen[0] = (sc >> 4) / 5, slen[1] = (sc >> 4) % 5, slen[2] = (sc & 15) >> 2, slen[3] = sc & 3;
      row = 0;
    } else if (sc < 500) {
      const int s = sc - 400;
      slen[0] = (s >> 2) / 5, slen[1] = (s >> 2) % 5, slen[2] = s & 3;
      row = 1;
    } else {
      const int s = sc - 500;
      slen[0] = s / 3, slen[1] = s % 3;
      row = 2;
      // This range implies the pretab boost, which Requantize adds to the long bands' factors.
      g.preflag = 1;
    }
  } else {
    // The right channel's factors are intensity positions here, and the lowest bit chooses the
    // step between them. For sc = 301 the scale is 1 and v = 150, giving widths 4, 1 and 0.
    m_intensityScale = sc & 1;
    const int v = sc >> 1;
    if (v < 180) {
      slen[0] = v / 36, slen[1] = (v % 36) / 6, slen[2] = (v % 36) % 6;
      row = 3;
    } else if (v < 244) {
      const int s = v - 180;
      slen[0] = s / 16, slen[1] = (s % 16) / 4, slen[2] = s % 4;
      row = 4;
    } else {
      const int s = v - 244;
      slen[0] = s / 3, slen[1] = s % 3;
      row = 5;
    }
  }
  const int block = IsShort(g) ? (g.mixed_block ? 2 : 1) : 0;
  const uint8_t* nr = mp3tab::kNrOfSfb[row][block];
  int sf[39] = {}, maxPos[39] = {};
  int n = 0;
  for (int p = 0; p < 4; ++p) {
    for (int k = 0; k < nr[p] && n < 39; ++k, ++n) {
      sf[n] = static_cast<int>(m_reserve.GetBits(slen[p]));
      // The largest value of a width marks a band without intensity coding: 7 for 3 bits. A width
      // of 0 gives 0, so its position 0 also counts as no intensity.
      maxPos[n] = (1 << slen[p]) - 1;
    }
  }
  int* lng = m_scaleLong[ch];
  int (*sht)[13] = m_scaleShort[ch];
  n = 0;
  if (block == 0) {
    for (int sfb = 0; sfb < 21; ++sfb, ++n) {
      lng[sfb] = sf[n];
      if (intensityRight) m_isMaxLong[sfb] = maxPos[n];
    }
    lng[21] = lng[22] = 0;
    if (intensityRight) m_isMaxLong[21] = m_isMaxLong[20];
    return;
  }
  int first = 0;
  if (block == 2) {
    // Mixed blocks have 6 long bands here, against 8 in MPEG-1, before the short bands take over
    // at band 3.
    for (int sfb = 0; sfb < 6; ++sfb, ++n) {
      lng[sfb] = sf[n];
      if (intensityRight) m_isMaxLong[sfb] = maxPos[n];
    }
    first = 3;
  }
  for (int sfb = first; sfb < 12; ++sfb) {
    for (int w = 0; w < 3; ++w, ++n) sht[w][sfb] = sf[n];
    if (intensityRight) m_isMaxShort[sfb] = maxPos[n - 1];
  }
  for (int w = 0; w < 3; ++w) sht[w][12] = 0;
  if (intensityRight) m_isMaxShort[12] = m_isMaxShort[11];
}

// ---------------------------------------------------------------------------------------------
// Spectrum

void TMp3Layer3::DecodeSpectrum(int ch, int gr, int part2Start) {
  // Turns the side information's regions into line numbers and leaves the decoded values in m_is,
  // with their count in m_nonzero.
  const Granule& g = m_si.ch[ch].gr[gr];
  const uint16_t* lng = mp3tab::kSfbLong[m_sfreq];
  int region1, region2;
  if (g.window_switching) {
    region1 = g.block_type == 2 ? 36 : lng[8];
    region2 = 576;
  } else {
    // The side information may name bands past the last one: they end at 576.
    region1 = lng[std::min(g.region0_count + 1, 22)];
    region2 = lng[std::min(g.region0_count + g.region1_count + 2, 22)];
  }
  // big_values has 9 bits and can reach 511 pairs, but 288 pairs already fill the 576 lines.
  const int bigEnd = std::min(g.big_values, 288) * 2;
  Mp3HuffGranule h;
  for (int r = 0; r < 3; ++r) h.tables[r] = g.table_select[r];
  h.regionEnd[0] = std::min(region1, bigEnd);
  h.regionEnd[1] = std::min(region2, bigEnd);
  h.regionEnd[2] = bigEnd;
  h.count1Table = g.count1table_select;
  // part2_3_length counts the scale factors too, so the end is measured from before they were
  // read. The decoder leaves the reservoir there, and damage inside one granule does not shift the
  // start of the next.
  h.endBit = part2Start + g.part2_3_length;
  // m_is is shared by both channels, so Requantize has to consume it before the next call.
  m_nonzero[ch] = Mp3HuffmanDecode(m_reserve, h, m_is);
}

// Multiplies the values, already raised to the 4/3 power, by one gain per band, or per band and
// window for short blocks.
void TMp3Layer3::Requantize(int ch, int gr) {
  const Granule& g = m_si.ch[ch].gr[gr];
  float* ro = m_ro[ch];
  const int nz = m_nonzero[ch];
  // A global_gain of 210 means a factor of 1. With a step of 2 and a scale factor of 3, q is -6
  // and the factor 2^-1.5.
  const int gain = g.global_gain - 210;
  const int step = g.scalefac_scale ? 4 : 2;  // quarter powers of two per scale-factor unit
  const uint16_t* lng = mp3tab::kSfbLong[m_sfreq];
  const uint16_t* sht = mp3tab::kSfbShort[m_sfreq];

  // Lines past the last decoded value are skipped here and zeroed together at the end.
  auto lines = [&](int start, int end, float k) {
    end = std::min(end, nz);
    for (int i = start; i < end; ++i) ro[i] = m_is[i] * k;
  };
  auto longBands = [&](int endLine) {
    for (int sfb = 0; sfb < 22 && lng[sfb] < endLine && lng[sfb] < nz; ++sfb) {
      const int sf = m_scaleLong[ch][sfb] + (g.preflag ? mp3tab::kPretab[sfb] : 0);
      lines(lng[sfb], std::min<int>(lng[sfb + 1], endLine), Pow2Quarter(gain - step * sf));
    }
  };
  auto shortBands = [&](int firstSfb) {
    for (int sfb = firstSfb; sfb < 13 && 3 * sht[sfb] < nz; ++sfb) {
      const int n = sht[sfb + 1] - sht[sfb];
      for (int w = 0; w < 3; ++w) {
        const int start = 3 * sht[sfb] + w * n;
        // One unit of subblock_gain is 8 quarter powers of two, so it divides that window by 4.
        const int q = gain - 8 * g.subblock_gain[w] - step * m_scaleShort[ch][w][sfb];
        lines(start, start + n, Pow2Quarter(q));
      }
    }
  };

  if (!IsShort(g)) {
    longBands(576);
  } else if (g.mixed_block) {
    longBands(36);
    shortBands(3);
  } else {
    shortBands(0);
  }
  // The stereo step reads past nz, up to the other channel's length or all 576 lines, so the tail
  // must be zero.
  std::fill(ro + nz, ro + 576, 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Stereo

void TMp3Layer3::IntensityLines(int start, int end, int pos, int maxPos) {
  float kl, kr;
  if (m_header.version == 1) {
    if (pos < 0 || pos >= 7) return;  // 7 (and above) is no intensity position
    kl = g_l3.is1[pos][0];
    kr = g_l3.is1[pos][1];
  } else {
    // Returning early leaves the lines as Stereo prepared them, either plain or mid/side decoded.
    if (pos < 0 || pos >= 32 || pos == maxPos) return;
    kl = g_l3.is2[m_intensityScale][pos][0];
    kr = g_l3.is2[m_intensityScale][pos][1];
  }
  end = std::min(end, 576);
  for (int i = start; i < end; ++i) {
    // Taken from m_ro rather than m_lr, so a mid/side result already stored for these lines is
    // replaced and not scaled a second time.
    const float v = m_ro[0][i];
    m_lr[0][i] = v * kl;
    m_lr[1][i] = v * kr;
  }
}

// Bands above the last non-zero line of the right channel carry the left channel's spectrum
// and a position; the last band (no scale factor) takes the position of the one below when
// that one is coded this way too.
void TMp3Layer3::Intensity(int gr) {
  const Granule& g = m_si.ch[1].gr[gr];
  const uint16_t* lng = mp3tab::kSfbLong[m_sfreq];
  const uint16_t* sht = mp3tab::kSfbShort[m_sfreq];
  const float* right = m_ro[1];
  const bool v2 = m_header.version == 0;
  auto longRange = [&](int endLine) {
    // Stays -1 when the right channel is silent below endLine, and the intensity bands then start
    // at band 0.
    int last = -1;
    for (int i = std::min(m_nonzero[1], endLine) - 1; i >= 0; --i) {
      if (right[i] != 0.0f) {
        last = i;
        break;
      }
    }
    int sfb = 0;
    while (sfb < 22 && lng[sfb] <= last) ++sfb;
    // Starts at the first band lying wholly above the last non-zero line. With bands starting at
    // 0, 4 and 8 and a last line of 5, that is band 2.
    for (int b = sfb; b < 22 && lng[b] < endLine; ++b) {
      int pos, maxPos;
      if (b == 21) {
        pos = m_scaleLong[1][20];
        maxPos = m_isMaxLong[20];
      } else {
        pos = m_scaleLong[1][b];
        maxPos = m_isMaxLong[b];
      }
      IntensityLines(lng[b], std::min<int>(lng[b + 1], endLine), pos, v2 ? maxPos : -1);
    }
  };
  // Short windows: the band after the last one with a non-zero right line; returns it.
  auto shortWindows = [&](int firstSfb) {
    int maxStart = firstSfb;
    for (int w = 0; w < 3; ++w) {
      // Each window finds its own lower bound, since one window may hold right-channel lines where
      // another is empty.
      int start = firstSfb;
      for (int sfb = 12; sfb >= firstSfb; --sfb) {
        const int n = sht[sfb + 1] - sht[sfb];
        const int base = 3 * sht[sfb] + w * n;
        bool nonzero = false;
        for (int i = 0; i < n && !nonzero; ++i) nonzero = right[base + i] != 0.0f;
        if (nonzero) {
          start = sfb + 1;
          break;
        }
      }
      maxStart = std::max(maxStart, start);
      for (int sfb = start; sfb < 13; ++sfb) {
        const int n = sht[sfb + 1] - sht[sfb];
        const int base = 3 * sht[sfb] + w * n;
        int pos, maxPos;
        if (sfb == 12) {
          pos = m_scaleShort[1][w][11];
          maxPos = m_isMaxShort[11];
        } else {
          pos = m_scaleShort[1][w][sfb];
          maxPos = m_isMaxShort[sfb];
        }
        IntensityLines(base, base + n, pos, v2 ? maxPos : -1);
      }
    }
    return maxStart;
  };

  if (!IsShort(g)) {
    longRange(576);
  } else if (!g.mixed_block) {
    shortWindows(0);
  } else if (shortWindows(3) <= 3) {
    // The long part of a mixed block is examined only if no window has a non-zero right line from
    // band 3 up; otherwise the long bands lie below the intensity range.
    longRange(36);
  }
}

// Leaves m_spectrum pointing at the lines Hybrid is to read: at m_ro when nothing needs combining,
// else at m_lr. The pointers hold until the next granule overwrites those buffers.
void TMp3Layer3::Stereo(int gr) {
  if (m_channels == 1) {
    m_spectrum[0] = m_ro[0];
    m_spectrumLines[0] = m_nonzero[0];
    return;
  }
  const bool ms = m_header.mode == 1 && (m_header.modeExtension & 2);
  const bool is = m_header.mode == 1 && (m_header.modeExtension & 1);
  if (!ms && !is) {
    for (int ch = 0; ch < 2; ++ch) {
      m_spectrum[ch] = m_ro[ch];
      m_spectrumLines[ch] = m_nonzero[ch];
    }
  } else {
    // Intensity may write to lines anywhere in the spectrum, so all 576 are prepared for it.
    // Mid/side alone cannot produce anything beyond the longer channel.
    const int n = is ? 576 : std::max(m_nonzero[0], m_nonzero[1]);
    if (ms) {
      const float k = static_cast<float>(1.0 / std::sqrt(2.0));
      for (int i = 0; i < n; ++i) {
        const float m = m_ro[0][i], s = m_ro[1][i];
        m_lr[0][i] = (m + s) * k;
        m_lr[1][i] = (m - s) * k;
      }
    } else {
      std::memcpy(m_lr[0], m_ro[0], sizeof(float) * static_cast<size_t>(n));
      std::memcpy(m_lr[1], m_ro[1], sizeof(float) * static_cast<size_t>(n));
    }
    std::fill(m_lr[0] + n, m_lr[0] + 576, 0.0f);
    std::fill(m_lr[1] + n, m_lr[1] + 576, 0.0f);
    if (is) Intensity(gr);
    // Intensity spreads left-channel lines without moving them, so the longer of the two channels
    // still bounds the result.
    const int lines = is ? std::max(m_nonzero[0], m_nonzero[1]) : n;
    for (int ch = 0; ch < 2; ++ch) {
      m_spectrum[ch] = m_lr[ch];
      m_spectrumLines[ch] = lines;
    }
  }
  if (m_choice == 3) {
    float* l = m_lr[0];
    const float* a = m_spectrum[0];
    const float* b = m_spectrum[1];
    // l may be the same array as a; this works because each line is read before it is written and
    // no other line is used.
    for (int i = 0; i < 576; ++i) l[i] = (a[i] + b[i]) * 0.5f;
    m_spectrum[0] = l;
    m_spectrumLines[0] = std::max(m_spectrumLines[0], m_spectrumLines[1]);
  }
}

// ---------------------------------------------------------------------------------------------
// Hybrid filter bank and synthesis

void TMp3Layer3::Hybrid(int ch, int gr) {
  // Takes one channel from spectrum to PCM. The subband samples in m_hyb are laid out by time with
  // 32 subbands a row, and the overlaps in m_prev have the same layout.
  const Granule& g = m_si.ch[ch].gr[gr];
  const float* xr = m_spectrum[ch];
  const int nz = m_spectrumLines[ch];
  float* work = m_work;
  float* prev = &m_prev[ch][0][0];
  float* out = &m_hyb[0][0];
  int limit;  // subbands that may be non-zero after alias reduction
  if (!IsShort(g)) {
    // Long blocks go four subbands at a time; the lines past the spectrum's end are zero.
    limit = std::min((nz + 17) / 18 + 1, 32);
    const int groups = (limit + 3) / 4;
    std::memcpy(work, xr, sizeof(float) * 72 * static_cast<size_t>(groups));
    Mp3AliasReduce(work, limit);
    limit = 4 * groups;
    const int type = g.window_switching ? g.block_type : 0;
    int sb = 0;
    if (g.mixed_block && type != 0) {
      // The mixed flag on a start or stop block: the two lowest subbands take the normal window.
      for (; sb < 4; ++sb) Mp3Imdct36(work + 18 * sb, out + sb, 32, prev + sb, sb < 2 ? 0 : type);
    }
    for (; sb < limit; sb += 4) Mp3Imdct36x4(work + 18 * sb, out + sb, prev + sb, type);
  } else {
    // Short bands are reordered whole, so the limit is the end of the band holding the last line.
    const uint16_t* sht = mp3tab::kSfbShort[m_sfreq];
    int end = 0;
    // nz counts coded lines, but reordering can move them anywhere within their band, so stopping
    // at nz would lose or misplace some.
    for (int sfb = 0; sfb < 13 && 3 * sht[sfb] < nz; ++sfb) end = 3 * sht[sfb + 1];
    const uint16_t* order = g_l3.reorder[m_sfreq];
    int from = 0;
    if (g.mixed_block) {
      std::memcpy(work, xr, sizeof(float) * 36);
      from = 36;
      end = std::max(end, 36);
    }
    for (int i = from; i < end; ++i) work[order[i]] = xr[i];
    limit = (end + 17) / 18;
    // m_work still holds an earlier channel's lines, so the rest of the last subband has to be
    // cleared before its IMDCT.
    std::fill(work + end, work + 18 * limit, 0.0f);
    // Short blocks get no alias reduction; in a mixed block it applies just to the boundary
    // between the two long subbands.
    if (g.mixed_block) Mp3AliasReduce(work, 2);
    for (int sb = 0; sb < limit; ++sb) {
      if (g.mixed_block && sb < 2) Mp3Imdct36(work + 18 * sb, out + sb, 32, prev + sb, 0);
      else Mp3Imdct12(work + 18 * sb, out + sb, 32, prev + sb);
    }
  }
  // Above the limit the input is zero: what is left is the overlap of the granule before.
  for (int sb = limit; sb < 32; ++sb) {
    // Subbands at or above m_prevLimit have a zero overlap already. Those below it output their
    // overlap once and clear it, which makes the new, possibly lower limit true for the next
    // granule.
    if (sb < m_prevLimit[ch]) {
      for (int t = 0; t < 18; ++t) {
        out[32 * t + sb] = prev[32 * t + sb];
        prev[32 * t + sb] = 0.0f;
      }
    } else {
      // Zeros must be written even for silent subbands, because m_hyb is shared by the channels
      // and keeps old samples.
      for (int t = 0; t < 18; ++t) out[32 * t + sb] = 0.0f;
    }
  }
  m_prevLimit[ch] = limit;
  // Frequency inversion: odd time samples of odd subbands.
  for (int t = 1; t < 18; t += 2)
    for (int sb = 1; sb < 32; sb += 2) m_hyb[t][sb] = -m_hyb[t][sb];

  // With choice 2 the second channel is the one being played, and it goes through the left synth.
  TMp3Synth* synth = (ch == 0 || m_choice == 2) ? m_left : m_right;
  if (synth) synth->Run(out, 18, m_pcm[synth->Channel() & 1]);
}

// ---------------------------------------------------------------------------------------------

bool TMp3Layer3::DecodeFrame() {
  // Returns false when the frame yields no PCM; Mp3LoadBuffer then does not count it and goes on
  // to the next frame.
  ReadSideInfo();
  const int sideEnd = (m_header.protection ? 0 : 2) + m_header.SideInfoSize();
  // Bounded by the bytes the frame really holds, so a wrong slot count cannot read past it or go
  // negative.
  const int slots = std::max(0, std::min(m_header.slots, m_stream.FrameSize() - sideEnd));
  // The main data is stored before any check, since later frames may refer back to it even if this
  // one cannot be decoded.
  m_reserve.PutBytes(m_stream.Frame() + sideEnd, slots);

  int mainDataEnd = m_reserve.TotalBits() >> 3;
  if (const int partial = m_reserve.TotalBits() & 7) {
    // Main data starts on a byte boundary, so the unread bits of the last byte are skipped and the
    // end rounds up.
    m_reserve.SkipBits(8 - partial);
    ++mainDataEnd;
  }
  // m_frameStart is the reservoir byte where this frame's own data begins, and main_data_begin
  // counts back from it. With 1000, 200 and an end of 780, 20 leftover bytes are skipped; an end
  // of 810 gives -10 and the frame is refused.
  const int discard = m_frameStart - m_si.main_data_begin - mainDataEnd;
  // Both positions move down by the reservoir size together, which keeps them from growing without
  // end. The discard was computed beforehand from unshifted values and stays valid.
  if (mainDataEnd > TMp3BitReserve::kSize) {
    m_frameStart -= TMp3BitReserve::kSize;
    m_reserve.RewindBytes(TMp3BitReserve::kSize);
  }
  // Advanced ahead of the early return, so that a refused frame's bytes still count in the next
  // frame's position.
  m_frameStart += slots;
  if (discard < 0) return false;  // its main data began before what the reservoir holds
  m_reserve.SkipBits(8 * discard);

  for (int gr = 0; gr < m_granules; ++gr) {
    for (int ch = 0; ch < m_channels; ++ch) {
      // Taken before the scale factors are read, because the granule's length is measured from
      // here.
      m_part2Start = m_reserve.TotalBits();
      if (m_header.version == 1) ReadScaleFactors1(ch, gr);
      else ReadScaleFactors2(ch, gr);
      DecodeSpectrum(ch, gr, m_part2Start);
      Requantize(ch, gr);
    }
    Stereo(gr);
    // Runs after both channels are requantized and combined; each pass leaves 576 samples in the
    // PCM buffer of the synth it used.
    for (int ch = m_firstChannel; ch <= m_lastChannel; ++ch) Hybrid(ch, gr);
    const int16_t* pcm[2] = {m_pcm[0], m_pcm[1]};
    m_output.AppendBlock(pcm, 576);
  }
  m_output.EndFrame();
  return true;
}
