// Audio of the SDL backend on the dummy driver: clips and music found by resource name, the
// music state through pause and resume, and missing sounds that are skipped.
#include <fstream>

#include "engine/Resources.h"
#include "tests/unit/sdl/SdlFixture.h"

namespace sdltest {
namespace {

// A short mono 16-bit WAV of silence.
void WriteWav(const std::string& path, int samples) {
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  uint32_t data = uint32_t(samples) * 2;
  f.write("RIFF", 4), u32(36 + data), f.write("WAVE", 4);
  f.write("fmt ", 4), u32(16), u16(1), u16(1), u32(22050), u32(44100), u16(2), u16(16);
  f.write("data", 4), u32(data);
  for (int i = 0; i < samples; ++i) u16(0);
}

class SdlAudioTest : public SdlFixture {
 protected:
  void SetUp() override {
    previousRoot_ = Resources::Root();
    std::filesystem::create_directories(dir_ / "assets" / "Sounds");
    WriteWav((dir_ / "assets" / "Sounds" / "click.wav").string(), 2205);
    WriteWav((dir_ / "assets" / "Sounds" / "theme.wav").string(), 22050 * 5);
    Resources::SetRoot((dir_ / "assets").string());
  }
  void TearDown() override {
    backend().Audio().StopMusic();
    Resources::SetRoot(previousRoot_);
  }
  std::string previousRoot_;
};

TEST_F(SdlAudioTest, MusicPlaysPausesResumesAndStops) {
  IAudio& audio = backend().Audio();
  EXPECT_FALSE(audio.MusicPlaying());
  audio.PlayMusic("Sounds/theme", 0.5f, true);
  EXPECT_TRUE(audio.MusicPlaying());
  audio.PauseMusic();
  EXPECT_FALSE(audio.MusicPlaying());
  audio.ResumeMusic();
  EXPECT_TRUE(audio.MusicPlaying());
  audio.SetMusicVolume(0.2f);
  EXPECT_TRUE(audio.MusicPlaying());
  audio.StopMusic();
  EXPECT_FALSE(audio.MusicPlaying());
  audio.ResumeMusic();  // nothing to resume
  EXPECT_FALSE(audio.MusicPlaying());
}

TEST_F(SdlAudioTest, ClipsOverlapAndMissingSoundsAreSkipped) {
  IAudio& audio = backend().Audio();
  for (int i = 0; i < 40; ++i) audio.PlayClip("Sounds/click", 1);  // more than the channels
  audio.PlayClip("Sounds/none", 1);
  audio.PlayClip("../outside", 1);
  audio.PlayMusic("Sounds/none", 1, true);
  EXPECT_FALSE(audio.MusicPlaying());
}

}  // namespace
}  // namespace sdltest
