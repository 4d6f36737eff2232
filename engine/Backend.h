// What the engine needs from a platform backend: window and input events, drawing a draw list,
// text metrics, pictures, audio and screenshots. Two implementations: engine/sdl (a real window,
// also under SDL_VIDEODRIVER=offscreen) and engine/headless (no window, fixed frame time).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Geometry.h"

namespace engine {

struct InputEvent {
  enum class Type { PointerDown, PointerMove, PointerUp, Text, Key, Quit, ToBackground, ToForeground, Resize };
  Type type = Type::PointerDown;
  Vec2 position;      // pointer events, window pixels
  int pointerId = 0;
  std::string text;   // Text: UTF-8 typed characters
  std::string key;    // Key: "Backspace", "Enter", "Escape", "Left", "Right", "Up", "Down", "Tab"
};

class IAudio {
 public:
  virtual ~IAudio() = default;
  // Clips and music are packaged resources by name ("Sounds/click"); loaded once, then cached.
  virtual void PlayClip(const std::string& name, float volume) = 0;  // overlapping
  virtual void PlayMusic(const std::string& name, float volume, bool loop) = 0;
  virtual void SetMusicVolume(float volume) = 0;
  virtual void PauseMusic() = 0;
  virtual void ResumeMusic() = 0;
  virtual void StopMusic() = 0;
  virtual bool MusicPlaying() = 0;
};

class IBackend {
 public:
  virtual ~IBackend() = default;
  virtual std::string Name() const = 0;
  // Appends the pending events; a closed window arrives as a Quit event.
  virtual void PollEvents(std::vector<InputEvent>& out) = 0;
  virtual Vec2 WindowSize() const = 0;  // pixels
  virtual void Render(const DrawList& list) = 0;
  // Size of text as it would be drawn (single line when !style.wrap; else wrapped at maxWidth).
  virtual Vec2 MeasureText(const std::string& text, const TextStyle& style, float maxWidth) = 0;
  // Decodes PNG, JPEG or SVG bytes; nullptr when they are not a picture.
  virtual std::shared_ptr<Texture> LoadTexture(const std::string& bytes) = 0;
  // A scaled copy of a raster picture (bilinear); nullptr for vector pictures.
  virtual std::shared_ptr<Texture> ResizeTexture(const std::shared_ptr<Texture>& texture, int width, int height) = 0;
  // Encodes a picture as PNG bytes (sharing, caches); empty when not possible.
  virtual std::string EncodePng(const std::shared_ptr<Texture>& texture) = 0;
  // Writes the last rendered frame as PNG.
  virtual bool Screenshot(const std::string& path) = 0;
  virtual IAudio& Audio() = 0;
  // Headless: every frame lasts exactly this long (seconds); 0 = real time.
  virtual double FixedFrameTime() const { return 0; }
};

}  // namespace engine
