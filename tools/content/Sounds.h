// The game's sound clips and music loop, synthesised from fixed recipes (no randomness
// beyond a fixed-seed noise source) and written as 16-bit mono WAV files.
#pragma once
#include <string>
#include <vector>

namespace content {

struct SoundFile {
  std::string name;  // file name without folder, e.g. "click.wav"
  std::vector<int16_t> samples;
};

constexpr int kSampleRate = 44100;

std::vector<SoundFile> SynthesiseSounds();
std::vector<std::string> SoundNames();  // of the files SynthesiseSounds makes, without synthesising
bool WriteWav(const std::string& path, const std::vector<int16_t>& samples, std::string& error);

}  // namespace content
