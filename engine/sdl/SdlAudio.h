// Sound of the SDL backend: clips by resource name (found with Resources::Resolve, loaded once,
// 16 voices so clips overlap) and one music track with volume, pause and resume. Every sound is a
// WAV file, so the backend mixes them itself on SDL's audio device instead of loading a mixer
// library and the codecs it pulls in. Without an audio device (or with SDL_AUDIODRIVER=dummy/disk
// and nothing to hear) it goes on silently: the calls keep the music state, nothing plays.
// A music track is decoded on a thread of its own (a few megabytes, read and converted while the
// first frames are drawn) and starts when it is ready; meanwhile it counts as playing.
#pragma once
#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/Backend.h"

namespace engine::sdl {

class SdlAudio : public IAudio {
 public:
  SdlAudio();
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void PlayClip(const std::string& name, float volume) override;
  void PlayMusic(const std::string& name, float volume, bool loop) override;
  void SetMusicVolume(float volume) override;
  void PauseMusic() override;
  void ResumeMusic() override;
  void StopMusic() override;
  bool MusicPlaying() override;

  bool Silent() const { return device_ == 0; }

  // Decoded samples in the device's format: 16-bit, stereo interleaved, 44.1 kHz.
  struct Sound {
    std::vector<int16_t> samples;
  };

 private:
  struct Voice {
    std::shared_ptr<const Sound> sound;
    size_t position = 0;  // in samples
    float volume = 1;
    bool loop = false, paused = false;
  };

  static bool HasSoundCard();
  // Opens the device on one driver; `report` says why it failed.
  bool Open(const std::string& driver, bool report);
  std::shared_ptr<const Sound> Load(const std::string& name, const char* what);
  static std::shared_ptr<const Sound> Decode(const std::string& path, const std::string& name, const char* what);
  std::shared_ptr<const Sound> Clip(const std::string& name);
  static void Fill(void* self, Uint8* stream, int bytes);
  void Mix(int16_t* out, size_t samples);

  bool subsystem_ = false;
  SDL_AudioDeviceID device_ = 0;
  std::unordered_map<std::string, std::shared_ptr<const Sound>> clips_;  // null: not found, not retried
  // Touched by the audio thread: only under SDL_LockAudioDevice.
  std::array<Voice, 16> voices_;
  Voice music_;
  uint64_t musicRequest_ = 0;  // raised by every play and stop; a decoded track of an older one is dropped
  bool musicLoading_ = false;
  std::thread musicLoader_;
  std::vector<int32_t> accumulator_;

  std::string musicName_;
  float musicVolume_ = 1;
  bool musicOn_ = false, musicPaused_ = false, musicLoops_ = false;
};

}  // namespace engine::sdl
