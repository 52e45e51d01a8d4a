// Ogg Vorbis files made in the tests through libvorbisenc and libogg: a
// short tone, and a tune of any length built from it without encoding
// hours of sound. Whoever includes this links vorbisenc, vorbis and ogg.
#pragma once

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace fixture {

// Encodes `frames` frames (channel 0 a sine, the others silent) as one Ogg
// Vorbis stream.
inline std::string EncodeOgg(int frames, int channels, int rate, int serial = 1, double hz = 440) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, 0.1f) != 0) std::abort();
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);

  std::string out;
  ogg_page og;
  auto put = [&] { out.append(reinterpret_cast<char*>(og.header), og.header_len).append(reinterpret_cast<char*>(og.body), og.body_len); };
  ogg_packet header, comments, code;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &code);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &code);
  while (ogg_stream_flush(&os, &og)) put();

  const int block = 1024;
  int done = 0;
  bool eos = false;
  while (!eos) {
    const int n = std::min(block, frames - done);
    if (n > 0) {
      float** buf = vorbis_analysis_buffer(&vd, n);
      for (int i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c)
          buf[c][i] = c == 0 ? 0.4f * static_cast<float>(std::sin(2 * M_PI * hz * (done + i) / rate)) : 0.0f;
      vorbis_analysis_wrote(&vd, n);
      done += n;
    } else {
      vorbis_analysis_wrote(&vd, 0);
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) {
          put();
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

// A silent stream of `seconds`, made by repeating the long-block packets
// of a short encoded one with their granule positions counted on: a real
// stream that decodes to the full length, and only a few megabytes for
// hours, as silence takes almost no bits.
inline std::string LongSilentOgg(long long seconds, int channels, int rate) {
  const std::string source = EncodeOgg(rate * 4, channels, rate, 1, 0);
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* in = ogg_sync_buffer(&sync, static_cast<long>(source.size()));
  std::copy(source.begin(), source.end(), in);
  ogg_sync_wrote(&sync, static_cast<long>(source.size()));
  ogg_stream_state read;
  ogg_stream_init(&read, 1);
  vorbis_info vi;
  vorbis_info_init(&vi);
  vorbis_comment vc;
  vorbis_comment_init(&vc);

  std::vector<std::string> headers, longBlocks;
  ogg_page page;
  ogg_packet packet;
  while (ogg_sync_pageout(&sync, &page) == 1) {
    ogg_stream_pagein(&read, &page);
    while (ogg_stream_packetout(&read, &packet) == 1) {
      const std::string bytes(reinterpret_cast<char*>(packet.packet), static_cast<size_t>(packet.bytes));
      if (headers.size() < 3) {
        if (vorbis_synthesis_headerin(&vi, &vc, &packet) != 0) std::abort();
        headers.push_back(bytes);
      } else if (vorbis_packet_blocksize(&vi, &packet) == vorbis_info_blocksize(&vi, 1)) {
        longBlocks.push_back(bytes);
      }
    }
  }
  if (headers.size() != 3 || longBlocks.empty()) std::abort();
  // Each long block after the first adds half a long block of samples.
  const long long step = vorbis_info_blocksize(&vi, 1) / 2;
  const long long packets = seconds * rate / step + 1;

  ogg_stream_state write;
  ogg_stream_init(&write, 2);
  std::string out;
  auto put = [&] {
    out.append(reinterpret_cast<char*>(page.header), page.header_len)
        .append(reinterpret_cast<char*>(page.body), page.body_len);
  };
  for (size_t i = 0; i < headers.size(); ++i) {
    ogg_packet h{};
    h.packet = reinterpret_cast<unsigned char*>(headers[i].data());
    h.bytes = static_cast<long>(headers[i].size());
    h.b_o_s = i == 0;
    h.packetno = static_cast<ogg_int64_t>(i);
    ogg_stream_packetin(&write, &h);
  }
  while (ogg_stream_flush(&write, &page)) put();
  for (long long k = 0; k < packets; ++k) {
    std::string& bytes = longBlocks[static_cast<size_t>(k) % longBlocks.size()];
    ogg_packet p{};
    p.packet = reinterpret_cast<unsigned char*>(bytes.data());
    p.bytes = static_cast<long>(bytes.size());
    p.granulepos = k * step;
    p.packetno = 3 + k;
    p.e_o_s = k == packets - 1;
    ogg_stream_packetin(&write, &p);
    while (ogg_stream_pageout(&write, &page)) put();
  }
  while (ogg_stream_flush(&write, &page)) put();
  ogg_stream_clear(&write);
  ogg_stream_clear(&read);
  ogg_sync_clear(&sync);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

}  // namespace fixture
