// ogg_encoder.h -- writes a finished mix as an Ogg Vorbis file (44100 Hz stereo, VBR).
#pragma once

#include <filesystem>

#include "synth.h"

namespace tilvora::soundgen {

// Throws std::runtime_error when the encoder refuses its set-up or the file cannot be written.
void writeOggVorbis(const std::filesystem::path& path, const Mix& mix, float quality);

}  // namespace tilvora::soundgen
