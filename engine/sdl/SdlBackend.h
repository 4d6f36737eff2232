// The SDL2 backend: a real portrait window, also under SDL_VIDEODRIVER=offscreen with no display.
// What it implements:
//  - window: resizable, default 540 × 960; accelerated renderer, else software, else a software
//    renderer on a memory surface (no window at all); under the offscreen driver SDL's software
//    renderer unless SDL_RENDER_DRIVER names one;
//  - draw list in order: quads with alpha, rotation and anti-aliased rounded corners; sprites
//    tinted, rotated about their centre, fitted with preserveAspect, rounded; nested clips
//    (intersected); text;
//  - text: UTF-8 with per-character font fallback over Noto (Latin, Cyrillic, Hebrew, Arabic
//    presentation forms, Japanese, colour emoji), runs drawn left to right as given, word wrap
//    (and between CJK characters), alignment, character and line spacing, bold, italic; laid-out
//    and rendered texts kept in an LRU cache; MeasureText uses the same layout as drawing;
//  - pictures: PNG, JPEG, SVG (rasterised at the drawn size), bilinear resize, PNG encoding;
//    their decoded and drawn pixels within a byte budget, least recently drawn given back first;
//  - input: mouse and touch as pointers (window pixels), typed text, Backspace/Enter/Escape/
//    arrows/Tab, quit, background/foreground (app events and minimise/restore), resize
//    (the new size in `position`);
//  - audio: WAV clips and music mixed on SDL's audio device, silent when there is no device;
//  - frames are painted into a kept frame (the software renderer's window, which keeps its pixels,
//    else a target texture shown whole at each present); a frame
//    equal to the one on screen is not painted again, and one that differs repaints only its
//    damage (engine/DrawDamage), clipped, over the kept pixels, or everything when most of the
//    window changed; without target textures every changed frame is painted in full
//    (ZINTORA_FULL_REPAINT=1 forces that, to compare);
//  - screenshots of the last rendered frame, read from the kept frame.
#pragma once
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/DrawDamage.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlFontSet.h"
#include "engine/sdl/SdlPainter.h"
#include "engine/sdl/SdlTextCache.h"
#include "engine/sdl/SdlTexture.h"

namespace engine::sdl {

class SdlBackend : public IBackend {
 public:
  // Throws std::runtime_error when SDL cannot draw at all.
  SdlBackend(int width = 540, int height = 960, const std::string& title = "Zintora");
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  std::string Name() const override { return "sdl"; }
  void PollEvents(std::vector<InputEvent>& out) override;
  Vec2 WindowSize() const override;
  void Render(const DrawList& list) override;
  Vec2 MeasureText(const std::string& text, const TextStyle& style, float maxWidth) override;
  std::shared_ptr<Texture> LoadTexture(const std::string& bytes) override;
  std::shared_ptr<Texture> ResizeTexture(const std::shared_ptr<Texture>& texture, int width, int height) override;
  std::string EncodePng(const std::shared_ptr<Texture>& texture) override;
  bool Screenshot(const std::string& path) override;
  IAudio& Audio() override { return *audio_; }
  double FixedFrameTime() const override { return fixedFrameTime_; }
  // > 0: every frame lasts exactly this long and frames follow each other without waiting
  // (scripted runs faster than real time); 0: real time.
  void SetFixedFrameTime(double seconds) { fixedFrameTime_ = std::max(0.0, seconds); }

  // Diagnostics: the SDL renderer in use ("opengl", "software", ...), the fonts, the text cache.
  std::string RendererName() const;
  const SdlFontSet& Fonts() const { return *fonts_; }
  SdlTextCache& TextCache() { return *texts_; }
  // The pixels of pictures kept for drawing, within a budget.
  TextureBudget& Pictures() { return life_->budget; }
  SDL_Window* Window() const { return window_; }  // nullptr when drawing into memory
  // What the last painted frame painted again: its damage, or the whole window.
  const Damage& LastPaint() const { return lastPaint_; }
  // How many frames have been painted and shown; a frame equal to the one on screen is not.
  uint64_t PaintedFrames() const { return paintedFrames_; }
  // false: every changed frame is painted in full (as a backend without a kept frame does).
  void SetRepaintDamageOnly(bool on) { damageOnly_ = on; }
  // The pixels (ARGB, row by row) of the frame on screen; `repaintInFull`: of the shown list
  // painted again, whole, into a fresh target, as a full paint would show it.
  bool ReadFrame(std::vector<uint32_t>& pixels, bool repaintInFull);

 private:
  void CreateRenderer(int width, int height, const std::string& title);
  bool EnsureFrame();
  SDL_Texture* NewTarget(int width, int height) const;
  void Paint(const DrawList& list);
  void PaintDamage(const DrawList& list, const Damage& damage);
  void PaintCommands(const DrawList& list);
  bool ReadTarget(SDL_Texture* target, std::vector<uint32_t>& pixels, int width, int height);
  void KeepPictures(const DrawList& list);
  Rect PaintedBounds(const DrawCommand& c);
  Rect SpriteRect(const DrawCommand& c, const SdlTexture& t) const;
  size_t FirstVisibleCommand(const DrawList& list) const;
  void DrawText(const DrawCommand& c);
  void DrawSprite(const DrawCommand& c);
  void ApplyClip();
  bool Visible(const Rect& r) const;
  int FingerId(SDL_FingerID finger, bool release);
  void ToBackground(std::vector<InputEvent>& out);
  void ToForeground(std::vector<InputEvent>& out);

  SDL_Window* window_ = nullptr;
  SDL_Surface* memory_ = nullptr;  // target of the renderer when there is no window
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* frame_ = nullptr;   // the kept frame: painted here, then shown whole
  bool frameKept_ = false;         // the kept frame holds shown_ painted
  DrawList shown_;                 // what the window shows now
  bool redraw_ = true;             // the window lost its picture (exposed, resized, reset)
  bool damageOnly_ = true;
  bool keepsWindow_ = false;       // the window's pixels last from one present to the next
  Damage lastPaint_;
  uint64_t paintedFrames_ = 0;
  Rect view_;                      // the part of the window being painted
  bool damaging_ = false;          // painting damage: every command is clipped to view_
  std::shared_ptr<RendererLife> life_;
  std::unique_ptr<SdlFontSet> fonts_;
  std::unique_ptr<SdlTextCache> texts_;
  std::unique_ptr<SdlPainter> painter_;
  std::unique_ptr<SdlAudio> audio_;
  std::vector<Rect> clips_;
  bool clipEmpty_ = false;
  bool background_ = false;
  double fixedFrameTime_ = 0;
  std::map<SDL_FingerID, int> fingers_;
};

}  // namespace engine::sdl
