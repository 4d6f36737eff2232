/*
 * Plays WAV sounds by mixing them in SDL's audio callback. The constructor opens a driver, after
 * which SDL calls Fill, and through it Mix, on its own thread. The caller's thread places decoded
 * samples in voices_ and music_, and a loader thread decodes music; all three share those voices,
 * musicRequest_ and musicLoading_ under DeviceLock. The other music fields and clips_ belong to
 * the caller's thread and take no lock. File reading and decoding stay outside the lock, so they
 * don't hold up the mixing.
 */
#include "engine/sdl/SdlAudio.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/Console.h"
#include "engine/Resources.h"

namespace engine::sdl {

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;

float Clamped(float v) { return std::clamp(v, 0.f, 1.f); }

// RAII for SDL's audio device lock.
struct DeviceLock {
  explicit DeviceLock(SDL_AudioDeviceID d) : device(d) {
    // Device 0 means none was opened. Skipping it lets the music calls take the lock without
    // checking device_ first.
    if (device) SDL_LockAudioDevice(device);
  }
  ~DeviceLock() {
    if (device) SDL_UnlockAudioDevice(device);
  }
  SDL_AudioDeviceID device;
};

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
    // The silent and file-writing drivers are left out because they would open without a sound
    // card and end the search early.
    if (name == "dummy" || name == "disk" || ((name == "alsa" || name == "sndio") && !card)) continue;
    if (name == "dsp" && !std::ifstream("/dev/dsp")) continue;
    drivers.push_back(name);
  }
  for (const std::string& name : drivers)
    if (Open(name, false)) return;
  Console::Log("No sound device was found; the game plays without sound.");
  Open("dummy", true);
}

// Card lines in this list start with a two-column index, as in " 0 [PCH", so the second character
// is a digit. The "--- no soundcards ---" line has a dash there, and a file that can't be opened
// yields no lines; both give false.
bool SdlAudio::HasSoundCard() {
  std::ifstream cards("/proc/asound/cards");
  std::string line;
  while (std::getline(cards, line))
    if (line.size() > 1 && std::isdigit(static_cast<unsigned char>(line[1]))) return true;
  return false;
}

bool SdlAudio::Open(const std::string& driver, bool report) {
  // SDL reads the hint while the subsystem starts, so it has to be set before that.
  SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (report) Console::Warning(std::string("No audio device; the game stays silent (") + SDL_GetError() + ").");
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = kChannels;
  want.samples = 1024;
  want.callback = &SdlAudio::Fill;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device wants.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    if (report)
      Console::Warning(std::string("The audio device could not be opened; the game stays silent (") + SDL_GetError() +
                       ").");
    // Shuts the subsystem down so that the next Open can start it with another driver.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  subsystem_ = true;
  // SDL opens devices paused; Fill is first called after this.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

SdlAudio::~SdlAudio() {
  // The loader uses this object and locks the device, so it has to end before either goes away.
  if (musicLoader_.joinable()) musicLoader_.join();
  if (device_) SDL_CloseAudioDevice(device_);  // stops the callback before the voices go
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Fill(void* self, Uint8* stream, int bytes) {
  // The size comes in bytes, while Mix counts single 16-bit values: 4096 bytes are 2048 values, or
  // 1024 stereo frames.
  static_cast<SdlAudio*>(self)->Mix(reinterpret_cast<int16_t*>(stream), size_t(bytes) / sizeof(int16_t));
}

void SdlAudio::Mix(int16_t* out, size_t samples) {
  accumulator_.assign(samples, 0);
  auto add = [&](Voice& v) {
    if (!v.sound || v.paused) return;
    const std::vector<int16_t>& src = v.sound->samples;
    // Volume as a fraction of 256, to mix in integers: 0.5 gives 128, and a sample of 1000 becomes
    // 1000 * 128 >> 8 = 500.
    const int32_t gain = int32_t(std::lround(v.volume * 256));
    size_t i = 0;
    while (i < samples) {
      if (v.position >= src.size()) {
        if (!v.loop || src.empty()) {
          // An empty sound ends even when looped, since it would never advance i. Clearing the
          // pointer frees the slot for PlayClip and tells MusicPlaying that the track is over.
          v.sound = nullptr;
          return;
        }
        v.position = 0;
      }
      size_t n = std::min(samples - i, src.size() - v.position);
      for (size_t k = 0; k < n; ++k) accumulator_[i + k] += (int32_t(src[v.position + k]) * gain) >> 8;
      i += n;
      v.position += n;
    }
  };
  for (Voice& v : voices_) add(v);
  add(music_);
  // The sum is clamped only here, after all voices are added in 32 bits, so loud peaks flatten
  // instead of wrapping around.
  for (size_t i = 0; i < samples; ++i) out[i] = int16_t(std::clamp(accumulator_[i], -32768, 32767));
}

std::shared_ptr<const SdlAudio::Sound> SdlAudio::Load(const std::string& name, const char* what) {
  auto path = Resources::Resolve(name);
  if (!path) {
    Console::Warning(std::string("The ") + what + " " + name + " was not found.");
    return nullptr;
  }
  return Decode(*path, name, what);
}

// Touches no members, so the music loader can run it without the device lock.
std::shared_ptr<const SdlAudio::Sound> SdlAudio::Decode(const std::string& path, const std::string& name,
                                                        const char* what) {
  SDL_AudioSpec spec{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(path.c_str(), &spec, &data, &length)) {
    Console::Warning(std::string("The ") + what + " " + name + " could not be loaded: " + SDL_GetError());
    return nullptr;
  }
  SDL_AudioCVT cvt;
  int built = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, kChannels, kRate);
  if (built < 0) {
    Console::Warning(std::string("The ") + what + " " + name + " could not be converted: " + SDL_GetError());
    SDL_FreeWAV(data);
    return nullptr;
  }
  auto sound = std::make_shared<Sound>();
  // SDL converts in place and the data may grow on the way, for example from mono to stereo, so
  // the buffer gets len_mult times the file's length.
  std::vector<Uint8> buffer(size_t(length) * size_t(std::max(1, cvt.len_mult)));
  std::copy(data, data + length, buffer.begin());
  SDL_FreeWAV(data);
  cvt.buf = buffer.data();
  cvt.len = int(length);
  if (built > 0 && SDL_ConvertAudio(&cvt) != 0) {
    Console::Warning(std::string("The ") + what + " " + name + " could not be converted: " + SDL_GetError());
    return nullptr;
  }
  // When built is 0 the file already has the device's format: nothing was converted and len_cvt is
  // not used.
  const size_t bytes = built > 0 ? size_t(cvt.len_cvt) : size_t(length);
  sound->samples.resize(bytes / sizeof(int16_t));
  std::memcpy(sound->samples.data(), buffer.data(), sound->samples.size() * sizeof(int16_t));
  return sound;
}

std::shared_ptr<const SdlAudio::Sound> SdlAudio::Clip(const std::string& name) {
  auto it = clips_.find(name);
  if (it != clips_.end()) return it->second;
  auto sound = Load(name, "sound");
  // A failed load is stored as null too, so its warning appears once and not at each play.
  clips_[name] = sound;
  return sound;
}

void SdlAudio::PlayClip(const std::string& name, float volume) {
  if (!device_ || volume <= 0) return;
  auto sound = Clip(name);
  if (!sound) return;
  DeviceLock lock(device_);
  for (Voice& v : voices_) {
    if (v.sound) continue;
    v = Voice{sound, 0, Clamped(volume), false, false};
    return;
  }
  // All voices busy: the clip is skipped.
}

void SdlAudio::PlayMusic(const std::string& name, float volume, bool loop) {
  musicVolume_ = volume;
  musicOn_ = true;
  musicPaused_ = false;
  musicLoops_ = loop;
  if (!device_) {
    musicName_ = name;
    return;
  }
  std::shared_ptr<const Sound> track;
  {
    DeviceLock lock(device_);
    track = music_.sound;
    // A track that has ended, was stopped or failed to decode has neither samples nor a pending
    // load, so asking for it again loads it afresh.
    if (name == musicName_ && (track || musicLoading_)) {
      // The same track again: from its start (once decoded, it starts there anyway).
      music_ = Voice{track, 0, Clamped(volume), loop, false};
      return;
    }
  }
  musicName_ = name;
  const auto path = Resources::Resolve(name);
  if (!path) Console::Warning("The music " + name + " was not found.");
  // Waits for the previous decode, because assigning to a running std::thread ends the program. It
  // must happen outside the lock: the loader takes that lock to finish, and joining while holding
  // it would deadlock.
  if (musicLoader_.joinable()) musicLoader_.join();
  uint64_t request = 0;
  {
    DeviceLock lock(device_);
    request = ++musicRequest_;
    music_ = Voice{nullptr, 0, Clamped(volume), loop, false};
    musicLoading_ = path.has_value();
  }
  if (!path) {
    musicOn_ = false;
    return;
  }
  auto load = [this, request, path = *path, name] {
    auto decoded = Decode(path, name, "music");
    DeviceLock lock(device_);
    if (request != musicRequest_) return;  // stopped, or another track asked for meanwhile
    musicLoading_ = false;
    // Only the samples and position are replaced, so a volume change or pause made during loading
    // still holds. A failed decode leaves null here, and MusicPlaying then reports the music as
    // ended.
    music_.sound = std::move(decoded);
    music_.position = 0;
  };
#ifdef __EMSCRIPTEN__
  load();  // no threads in the browser build
#else
  musicLoader_ = std::thread(std::move(load));
#endif
}

void SdlAudio::SetMusicVolume(float volume) {
  musicVolume_ = volume;
  DeviceLock lock(device_);
  music_.volume = Clamped(volume);
}

void SdlAudio::PauseMusic() {
  if (!musicOn_) return;
  musicPaused_ = true;
  DeviceLock lock(device_);
  music_.paused = true;
}

void SdlAudio::ResumeMusic() {
  if (!musicOn_) return;
  musicPaused_ = false;
  DeviceLock lock(device_);
  music_.paused = false;
}

void SdlAudio::StopMusic() {
  musicOn_ = musicPaused_ = false;
  DeviceLock lock(device_);
  // Makes a decode still under way drop its result instead of starting the stopped track.
  ++musicRequest_;
  musicLoading_ = false;
  music_.sound = nullptr;
}

bool SdlAudio::MusicPlaying() {
  // A track played once ends by itself.
  if (device_ && musicOn_) {
    DeviceLock lock(device_);
    // Missing samples mean the end only when no load is pending; a track still being decoded has
    // none either.
    if (!music_.sound && !musicLoading_) musicOn_ = musicPaused_ = false;
  }
  return musicOn_ && !musicPaused_;
}

}  // namespace engine::sdl
