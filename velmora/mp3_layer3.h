// Layer III decoding: one frame read by the header parser becomes 18 time slots of 32 subband
// samples per granule and channel, fed to the synthesis filters.
#pragma once

#include <cstdint>

#include "velmora/mp3_stream.h"
#include "velmora/mp3_synth.h"

class TMp3Layer3 {
 public:
  // Channel choice: 0 both channels, 1 left only, 2 right only (into the left filter), 3 the
  // average of both into the left filter. A single-channel stream always decodes channel 0.
  TMp3Layer3(TMp3BitStream& stream, TMp3Header& header, TMp3Synth* left, TMp3Synth* right, TMp3Output& output,
             int channelChoice);

  // Empties the bit reservoir and the overlap buffers (after every seek).
  void Reset();

  // Decodes the frame read last. Returns true when its samples were written (and the writer
  // told the frame ended), false when its main data lies before what the reservoir holds (the
  // first frames after a seek).
  bool DecodeFrame();

 private:
  struct Granule {
    int part2_3_length, big_values, global_gain, scalefac_compress, window_switching, block_type, mixed_block,
        table_select[3], subblock_gain[3], region0_count, region1_count, preflag, scalefac_scale,
        count1table_select;
  };
  struct SideInfo {
    int main_data_begin, private_bits;
    struct Channel {
      int scfsi[4];
      Granule gr[2];
    } ch[2];
  };

  void ReadSideInfo();
  void ReadGranule(Granule& g);
  void ReadScaleFactors1(int ch, int gr);
  void ReadScaleFactors2(int ch, int gr);
  void DecodeSpectrum(int ch, int gr, int part2Start);
  void Requantize(int ch, int gr);
  void Stereo(int gr);
  void Intensity(int gr);
  void IntensityLines(int start, int end, int pos, int maxPos);
  void Hybrid(int ch, int gr);

  bool IsShort(const Granule& g) const { return g.window_switching && g.block_type == 2; }

  float m_is[576];  // Huffman output of the channel being decoded, as sign(v) |v|^(4/3)
  float m_ro[2][576];
  float m_lr[2][576];
  float m_work[576];
  float m_prev[2][18][32];  // overlap of each subband, time-major
  int m_nonzero[2] = {576, 576};

  TMp3BitStream& m_stream;
  TMp3Header& m_header;
  TMp3Synth* m_left;
  TMp3Synth* m_right;
  TMp3Output& m_output;
  int m_choice;

  TMp3BitReserve m_reserve;
  SideInfo m_si = {};
  int m_scaleLong[2][23] = {};
  int m_scaleShort[2][3][13] = {};
  // MPEG-2 intensity stereo: the illegal position of every band of the right channel.
  int m_isMaxLong[23] = {};
  int m_isMaxShort[13] = {};
  int m_intensityScale = 0;

  int m_granules;
  int m_frameStart = 0;
  int m_part2Start = 0;
  int m_channels;
  int m_firstChannel, m_lastChannel;
  int m_sfreq;  // band-table index: MPEG-2 0..2, MPEG-1 3..5

  // Per granule: which spectra the hybrid filter reads and how many of their lines may be non-zero.
  const float* m_spectrum[2] = {nullptr, nullptr};
  int m_spectrumLines[2] = {0, 0};
  int m_prevLimit[2] = {32, 32};  // subbands whose overlap may be non-zero
  float m_hyb[18][32];
  int16_t m_pcm[2][576];  // one granule of PCM per output channel
};
