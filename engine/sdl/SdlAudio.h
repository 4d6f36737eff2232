// Sound of the SDL backend through SDL_mixer: clips by resource name (found with
// Resources::Resolve, loaded once, 16 channels so clips overlap) and one music track with
// volume, pause and resume. Without an audio device (or with SDL_AUDIODRIVER=dummy/disk and
// nothing to hear) it goes on silently: the calls keep the music state, nothing plays.
#pragma once
#include <SDL.h>
#include <SDL_mixer.h>

#include <string>
#include <unordered_map>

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

  bool Silent() const { return !open_; }

 private:
  static bool HasSoundCard();
  // Opens the mixer on one driver; `report` says why it failed.
  bool Open(const std::string& driver, bool report);
  Mix_Chunk* Clip(const std::string& name);

  bool subsystem_ = false, open_ = false;
  std::unordered_map<std::string, Mix_Chunk*> clips_;  // nullptr: not found, not retried
  Mix_Music* music_ = nullptr;
  std::string musicName_;
  float musicVolume_ = 1;
  bool musicOn_ = false, musicPaused_ = false, musicLoops_ = false;
};

}  // namespace engine::sdl
