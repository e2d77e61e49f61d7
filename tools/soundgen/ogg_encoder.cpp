// ogg_encoder.cpp -- libvorbisenc in the usual packet-and-page loop; the stream serial is fixed so
// that the same mix always gives the same bytes.
#include "ogg_encoder.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace tilvora::soundgen {

namespace {

constexpr int StreamSerial = 0x54766c61;
constexpr std::size_t Chunk = 4096;

// Owns the encoder's state for the length of one file.
class Encoder {
 public:
  explicit Encoder(float quality) {
    vorbis_info_init(&info_);
    if (vorbis_encode_init_vbr(&info_, 2, SampleRate, quality) != 0) {
      vorbis_info_clear(&info_);
      throw std::runtime_error("the Vorbis encoder refused its settings");
    }
    vorbis_comment_init(&comment_);
    vorbis_comment_add_tag(&comment_, "ENCODER", "Tilvora soundgen");
    vorbis_analysis_init(&dsp_, &info_);
    vorbis_block_init(&dsp_, &block_);
    ogg_stream_init(&stream_, StreamSerial);
  }
  ~Encoder() {
    ogg_stream_clear(&stream_);
    vorbis_block_clear(&block_);
    vorbis_dsp_clear(&dsp_);
    vorbis_comment_clear(&comment_);
    vorbis_info_clear(&info_);
  }
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;

  void encode(const Mix& mix, std::ostream& out) {
    ogg_packet header;
    ogg_packet commentHeader;
    ogg_packet codeHeader;
    vorbis_analysis_headerout(&dsp_, &comment_, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream_, &header);
    ogg_stream_packetin(&stream_, &commentHeader);
    ogg_stream_packetin(&stream_, &codeHeader);
    // Audio starts on a page of its own, as decoders expect.
    ogg_page page;
    while (ogg_stream_flush(&stream_, &page) != 0) writePage(page, out);

    for (std::size_t done = 0; done < mix.frames();) {
      const std::size_t n = std::min(Chunk, mix.frames() - done);
      float** buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(n));
      std::copy_n(mix.left().begin() + static_cast<long>(done), n, buffer[0]);
      std::copy_n(mix.right().begin() + static_cast<long>(done), n, buffer[1]);
      vorbis_analysis_wrote(&dsp_, static_cast<int>(n));
      drain(out);
      done += n;
    }
    vorbis_analysis_wrote(&dsp_, 0);  // end of stream
    drain(out);
  }

 private:
  void drain(std::ostream& out) {
    while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
      vorbis_analysis(&block_, nullptr);
      vorbis_bitrate_addblock(&block_);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp_, &packet) != 0) {
        ogg_stream_packetin(&stream_, &packet);
        ogg_page page;
        // The end-of-stream packet makes libogg push out the last, partly filled page.
        while (ogg_stream_pageout(&stream_, &page) != 0) writePage(page, out);
      }
    }
  }

  static void writePage(const ogg_page& page, std::ostream& out) {
    out.write(reinterpret_cast<const char*>(page.header), page.header_len);
    out.write(reinterpret_cast<const char*>(page.body), page.body_len);
  }

  vorbis_info info_{};
  vorbis_comment comment_{};
  vorbis_dsp_state dsp_{};
  vorbis_block block_{};
  ogg_stream_state stream_{};
};

}  // namespace

void writeOggVorbis(const std::filesystem::path& path, const Mix& mix, float quality) {
  // Written beside the target and renamed, so an interrupted build never leaves half a file.
  std::filesystem::path partial = path;
  partial += ".part";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + partial.string());
    Encoder encoder(quality);
    encoder.encode(mix, out);
    out.flush();
    if (!out) throw std::runtime_error("cannot write " + partial.string());
  }
  std::filesystem::rename(partial, path);
}

}  // namespace tilvora::soundgen
