#include "engine/sdl/SdlAudio.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "engine/Console.h"
#include "engine/Resources.h"

namespace engine::sdl {

namespace {

constexpr int kChannels = 16;

int MixVolume(float v) { return int(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME)); }

}  // namespace

SdlAudio::SdlAudio() {
  // A driver chosen by the environment is taken as it is.
  if (const char* chosen = std::getenv("SDL_AUDIODRIVER"); chosen && *chosen) {
    Open(chosen, true);
    return;
  }
  // SDL's own order, but ALSA (and sndio, which goes through it) only with a sound card: without
  // one the library prints a page of errors. When none opens, the silent driver keeps every sound
  // call working.
  std::vector<std::string> drivers;
  const bool card = HasSoundCard();
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
    const std::string name = SDL_GetAudioDriver(i);
    if (name == "dummy" || name == "disk" || ((name == "alsa" || name == "sndio") && !card)) continue;
    if (name == "dsp" && !std::ifstream("/dev/dsp")) continue;
    drivers.push_back(name);
  }
  for (const std::string& name : drivers)
    if (Open(name, false)) return;
  Console::Log("No sound device was found; the game plays without sound.");
  Open("dummy", true);
}

bool SdlAudio::HasSoundCard() {
  std::ifstream cards("/proc/asound/cards");
  std::string line;
  while (std::getline(cards, line))
    if (line.size() > 1 && std::isdigit(static_cast<unsigned char>(line[1]))) return true;
  return false;
}

bool SdlAudio::Open(const std::string& driver, bool report) {
  SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (report) Console::Warning(std::string("No audio device; the game stays silent (") + SDL_GetError() + ").");
    return false;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    if (report)
      Console::Warning(std::string("The audio device could not be opened; the game stays silent (") + Mix_GetError() +
                       ").");
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  subsystem_ = true;
  open_ = true;
  Mix_AllocateChannels(kChannels);
  return true;
}

SdlAudio::~SdlAudio() {
  if (open_) {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [name, chunk] : clips_)
      if (chunk) Mix_FreeChunk(chunk);
    if (music_) Mix_FreeMusic(music_);
    Mix_CloseAudio();
  }
  if (subsystem_) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

Mix_Chunk* SdlAudio::Clip(const std::string& name) {
  auto it = clips_.find(name);
  if (it != clips_.end()) return it->second;
  Mix_Chunk* chunk = nullptr;
  if (auto path = Resources::Resolve(name)) {
    chunk = Mix_LoadWAV(path->c_str());
    if (!chunk) Console::Warning("The sound " + name + " could not be loaded: " + Mix_GetError());
  } else {
    Console::Warning("The sound " + name + " was not found.");
  }
  clips_[name] = chunk;
  return chunk;
}

void SdlAudio::PlayClip(const std::string& name, float volume) {
  if (!open_ || volume <= 0) return;
  Mix_Chunk* chunk = Clip(name);
  if (!chunk) return;
  int channel = Mix_PlayChannel(-1, chunk, 0);  // -1 when all channels are busy: skipped
  if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

void SdlAudio::PlayMusic(const std::string& name, float volume, bool loop) {
  musicVolume_ = volume;
  musicOn_ = true;
  musicPaused_ = false;
  musicLoops_ = loop;
  if (!open_) {
    musicName_ = name;
    return;
  }
  if (name != musicName_ || !music_) {
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    musicName_ = name;
    if (auto path = Resources::Resolve(name)) {
      music_ = Mix_LoadMUS(path->c_str());
      if (!music_) Console::Warning("The music " + name + " could not be loaded: " + Mix_GetError());
    } else {
      Console::Warning("The music " + name + " was not found.");
    }
  }
  if (!music_) {
    musicOn_ = false;
    return;
  }
  Mix_VolumeMusic(MixVolume(volume));
  if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) musicOn_ = false;
}

void SdlAudio::SetMusicVolume(float volume) {
  musicVolume_ = volume;
  if (open_) Mix_VolumeMusic(MixVolume(volume));
}

void SdlAudio::PauseMusic() {
  if (!musicOn_) return;
  musicPaused_ = true;
  if (open_) Mix_PauseMusic();
}

void SdlAudio::ResumeMusic() {
  if (!musicOn_) return;
  musicPaused_ = false;
  if (open_) Mix_ResumeMusic();
}

void SdlAudio::StopMusic() {
  musicOn_ = musicPaused_ = false;
  if (open_) Mix_HaltMusic();
}

bool SdlAudio::MusicPlaying() {
  // A track played once ends by itself.
  if (open_ && musicOn_ && !Mix_PlayingMusic()) musicOn_ = musicPaused_ = false;
  return musicOn_ && !musicPaused_;
}

}  // namespace engine::sdl
