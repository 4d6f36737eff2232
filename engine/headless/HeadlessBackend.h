// Headless backend: no window. Implements
//   [x] fixed frame time (default 1/60 s)        [x] events queued by scripts and tests
//   [x] approximate text metrics (0.55 em per character, 1.25 em lines, greedy word wrap)
//   [x] picture sizes read from PNG/JPEG/SVG headers (no pixels are decoded)
//   [x] screenshots: quads and pictures as flat colour boxes, text as bars (for a quick look)
//   [x] audio that records what was played
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "engine/Backend.h"

namespace engine {

class RecordingAudio final : public IAudio {
 public:
  void PlayClip(const std::string& name, float volume) override { clips.push_back(name); }
  void PlayMusic(const std::string& name, float volume, bool loop) override {
    music = name, musicVolume = volume, playing = true, paused = false;
  }
  void SetMusicVolume(float volume) override { musicVolume = volume; }
  void PauseMusic() override { paused = true; }
  void ResumeMusic() override { paused = false; }
  void StopMusic() override { playing = false; }
  bool MusicPlaying() override { return playing && !paused; }

  std::vector<std::string> clips;
  std::string music;
  float musicVolume = 0;
  bool playing = false, paused = false;
};

class HeadlessBackend final : public IBackend {
 public:
  explicit HeadlessBackend(Vec2 windowSize = {540, 960}, double frameTime = 1.0 / 60)
      : size_(windowSize), frameTime_(frameTime) {}
  std::string Name() const override { return "headless"; }
  void PollEvents(std::vector<InputEvent>& out) override;
  Vec2 WindowSize() const override { return size_; }
  void Render(const DrawList& list) override { last_ = list; }
  Vec2 MeasureText(const std::string& text, const TextStyle& style, float maxWidth) override;
  std::shared_ptr<Texture> LoadTexture(const std::string& bytes) override;
  std::shared_ptr<Texture> ResizeTexture(const std::shared_ptr<Texture>& texture, int width, int height) override;
  std::string EncodePng(const std::shared_ptr<Texture>& texture) override;
  bool Screenshot(const std::string& path) override;
  IAudio& Audio() override { return audio_; }
  double FixedFrameTime() const override { return frameTime_; }

  void Push(InputEvent e) { queue_.push_back(std::move(e)); }
  void SetWindowSize(Vec2 size) { size_ = size; }
  const DrawList& LastFrame() const { return last_; }
  RecordingAudio& recordingAudio() { return audio_; }

 private:
  Vec2 size_;
  double frameTime_;
  std::deque<InputEvent> queue_;
  DrawList last_;
  RecordingAudio audio_;
};

// Encodes RGBA pixels (row-major, top row first) as a PNG file's bytes (stored, uncompressed).
std::string EncodeRgbaPng(int width, int height, const std::vector<unsigned char>& rgba);

}  // namespace engine
