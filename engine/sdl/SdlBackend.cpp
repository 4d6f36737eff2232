/*
 * Opens an SDL window or, failing that, a memory surface, turns SDL events into InputEvents, and
 * paints draw lists with SDL's renderer. Render compares each new list with shown_, then repaints
 * everything, just the damaged rectangles, or nothing, before presenting. Painting goes through
 * PaintCommands, which keeps the clip stack and hands each command to the painter, the picture or
 * the text code. PaintedBounds predicts where those drawing methods put pixels, so the two sides
 * have to change together. frameKept_ and redraw_ record whether the kept pixels and the window's
 * picture are still good.
 */
#include "engine/sdl/SdlBackend.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "engine/Console.h"

namespace engine::sdl {

namespace {

// SDL returns null here when no video driver is running, which counts as not headless.
bool HeadlessDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

float AlignFactor(HAlign a) { return a == HAlign::Left ? 0.f : a == HAlign::Center ? 0.5f : 1.f; }
float AlignFactor(VAlign a) { return a == VAlign::Top ? 0.f : a == VAlign::Middle ? 0.5f : 1.f; }

}  // namespace

// Starts SDL, then SDL_ttf, then the renderer, and undoes the earlier steps itself when a later
// one fails, because the destructor does not run for an object whose constructor threw.
SdlBackend::SdlBackend(int width, int height, const std::string& title) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    // No display to open a window on: draw off screen rather than not at all.
    std::string why = SDL_GetError();
    // Override priority lets the hint win even over a driver named in the environment. The first
    // error is kept in `why`, since that one explains why there is no display.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
      throw std::runtime_error(std::string("SDL could not start: ") + why);
    Console::Warning("No display (" + why + "); drawing off screen.");
  }
  if (TTF_Init() != 0) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error(std::string("SDL_ttf could not start: ") + TTF_GetError());
  }
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  try {
    CreateRenderer(width, height, title);
  } catch (...) {
    TTF_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw;
  }
  // Other renderers may lose the back buffer's contents at each present, so they keep their frame
  // in the frame_ texture instead of relying on the window.
  SDL_RendererInfo info;
  keepsWindow_ = window_ && SDL_GetRendererInfo(renderer_, &info) == 0 && std::strcmp(info.name, "software") == 0;
  // Shared with the pictures handed out to callers, which can outlive this backend; the destructor
  // clears `alive` to tell them that the renderer is gone.
  life_ = std::make_shared<RendererLife>();
  life_->renderer = renderer_;
  // The font set comes first because the text cache is built on it; the destructor drops them in
  // the opposite order.
  fonts_ = std::make_unique<SdlFontSet>();
  texts_ = std::make_unique<SdlTextCache>(*fonts_);
  painter_ = std::make_unique<SdlPainter>(renderer_);
  audio_ = std::make_unique<SdlAudio>();
  const char* full = std::getenv("ZINTORA_FULL_REPAINT");
  damageOnly_ = !(full && std::strcmp(full, "1") == 0);
  // Typed characters arrive as SDL_TEXTINPUT events while text input is on; PollEvents relies on
  // them for Text events.
  SDL_StartTextInput();
}

SdlBackend::~SdlBackend() {
  SDL_StopTextInput();
  audio_.reset();
  texts_.reset();  // their textures go before the renderer
  painter_.reset();
  fonts_.reset();
  if (frame_) SDL_DestroyTexture(frame_);
  life_->alive = false;  // pictures still held elsewhere must not touch the renderer now
  SDL_DestroyRenderer(renderer_);
  // Freed after the renderer, which may be drawing into this surface. SDL ignores a null surface
  // here.
  SDL_FreeSurface(memory_);
  if (window_) SDL_DestroyWindow(window_);
  TTF_Quit();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Tries the candidates from best to last resort and leaves renderer_ set, or releases what it made
// and throws. The constructor's catch block then shuts SDL down.
void SdlBackend::CreateRenderer(int width, int height, const std::string& title) {
  width = std::max(1, width);
  height = std::max(1, height);
  // Nobody sees an off-screen window: a software GL there costs ~130 MB and more CPU than
  // SDL's own software renderer drawing straight into the window's memory.
  const bool unseen = HeadlessDriver() && !SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  // Set before the window is made, so that its surface stays in plain memory instead of going
  // through a 3D framebuffer.
  if (unseen) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_RESIZABLE);
  if (window_ && unseen) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  } else if (window_) {
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    // Waiting for a vertical sync makes sense just where a real display is refreshed.
    if (!HeadlessDriver()) flags |= SDL_RENDERER_PRESENTVSYNC;
    renderer_ = SDL_CreateRenderer(window_, -1, flags);
    if (!renderer_) {
      Console::Warning(std::string("No accelerated renderer (") + SDL_GetError() + "); drawing in software.");
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
  } else {
    Console::Warning(std::string("No window (") + SDL_GetError() + "); drawing into memory.");
  }
  // Reached with no window, but also when a window exists and no renderer could be made for it. In
  // the second case window_ and memory_ are both set, which is why WindowSize asks memory_ first.
  if (!renderer_) {
    memory_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (memory_) renderer_ = SDL_CreateSoftwareRenderer(memory_);
  }
  if (!renderer_) {
    // Copied before the cleanup below, whose SDL calls could replace the error text.
    std::string why = SDL_GetError();
    SDL_FreeSurface(memory_);
    memory_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    throw std::runtime_error("No SDL renderer could be created: " + why);
  }
}

std::string SdlBackend::RendererName() const {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) != 0) return "unknown";
  return std::string(info.name) + (memory_ ? " (memory)" : "");
}

// The size in pixels of what the renderer draws into; painting, damage and frame reading all use
// this measure.
Vec2 SdlBackend::WindowSize() const {
  int w = 0, h = 0;
  if (memory_) {
    w = memory_->w, h = memory_->h;
  } else {
    SDL_GetRendererOutputSize(renderer_, &w, &h);
  }
  return {float(w), float(h)};
}

// ---------------------------------------------------------------- input

int SdlBackend::FingerId(SDL_FingerID finger, bool release) {
  // Gives a finger the lowest number not in use and keeps it until release. With fingers A and B
  // down as 1 and 2, lifting A frees 1, and the next finger gets 1 while B stays 2.
  auto it = fingers_.find(finger);
  int id;
  if (it != fingers_.end()) {
    id = it->second;
  } else {
    id = 1;  // 0 is the mouse
    auto taken = [&](int candidate) {
      for (auto& [f, used] : fingers_)
        if (used == candidate) return true;
      return false;
    };
    while (taken(id)) ++id;
    fingers_[finger] = id;
  }
  // The number is still returned for the PointerUp event; just the mapping is forgotten.
  if (release) fingers_.erase(finger);
  return id;
}

// Minimising and the app event can both announce the same change. The background_ flag lets the
// first through and drops repeats, so the two event types alternate.
void SdlBackend::ToBackground(std::vector<InputEvent>& out) {
  if (background_) return;
  background_ = true;
  InputEvent e;
  e.type = InputEvent::Type::ToBackground;
  out.push_back(e);
}

void SdlBackend::ToForeground(std::vector<InputEvent>& out) {
  if (!background_) return;
  background_ = false;
  InputEvent e;
  e.type = InputEvent::Type::ToForeground;
  out.push_back(e);
}

// Drains SDL's queue and appends to `out` without clearing it. Events keep their order, except
// that any number of quit requests become a single Quit at the end, after the input that came with
// them.
void SdlBackend::PollEvents(std::vector<InputEvent>& out) {
  SDL_Event ev;
  bool quit = false;
  auto pointer = [&](InputEvent::Type type, float x, float y, int id) {
    InputEvent e;
    e.type = type;
    e.position = {x, y};
    e.pointerId = id;
    out.push_back(e);
  };
  auto key = [&](const char* name) {
    InputEvent e;
    e.type = InputEvent::Type::Key;
    e.key = name;
    out.push_back(e);
  };
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT:
        quit = true;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        ToBackground(out);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        ToForeground(out);
        break;
      case SDL_WINDOWEVENT:
        switch (ev.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            quit = true;
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            ToBackground(out);
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
            // Set even if no ToForeground follows, because a maximised window needs painting
            // although it was never in the background.
            redraw_ = true;
            ToForeground(out);
            break;
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_EXPOSED:
            redraw_ = true;
            break;
          // SDL sends this for size changes made by the user and by the program alike, so one case
          // covers both.
          case SDL_WINDOWEVENT_SIZE_CHANGED: {
            redraw_ = true;
            InputEvent e;
            e.type = InputEvent::Type::Resize;
            e.position = WindowSize();
            out.push_back(e);
            break;
          }
          default:
            break;
        }
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        redraw_ = true;
        frameKept_ = false;  // the kept frame is a target too
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Touches arrive as finger events; their mouse copies would tap twice.
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
        pointer(ev.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp,
                float(ev.button.x), float(ev.button.y), 0);
        break;
      case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
        pointer(InputEvent::Type::PointerMove, float(ev.motion.x), float(ev.motion.y), 0);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // The reverse of the touch-to-mouse copies: a touch that SDL made up from the mouse has
        // already been reported as pointer 0.
        if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        // Finger positions are 0..1 of the window.
        int w = 0, h = 0;
        // Window units match those of mouse events. Without a window the renderer's size stands
        // in. A finger at x = 0.25 in a window 540 wide lands at 135.
        if (window_) SDL_GetWindowSize(window_, &w, &h);
        if (w == 0 || h == 0) {
          Vec2 s = WindowSize();
          w = int(s.x), h = int(s.y);
        }
        InputEvent::Type type = ev.type == SDL_FINGERDOWN   ? InputEvent::Type::PointerDown
                                : ev.type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                                          : InputEvent::Type::PointerMove;
        pointer(type, ev.tfinger.x * float(w), ev.tfinger.y * float(h), FingerId(ev.tfinger.fingerId, ev.type == SDL_FINGERUP));
        break;
      }
      case SDL_TEXTINPUT: {
        InputEvent e;
        e.type = InputEvent::Type::Text;
        e.text = ev.text.text;
        out.push_back(e);
        break;
      }
      case SDL_KEYDOWN:
        switch (ev.key.keysym.sym) {
          case SDLK_BACKSPACE: key("Backspace"); break;
          case SDLK_RETURN:
          case SDLK_RETURN2:
          case SDLK_KP_ENTER: key("Enter"); break;
          case SDLK_ESCAPE:
          case SDLK_AC_BACK: key("Escape"); break;
          case SDLK_LEFT: key("Left"); break;
          case SDLK_RIGHT: key("Right"); break;
          case SDLK_UP: key("Up"); break;
          case SDLK_DOWN: key("Down"); break;
          case SDLK_TAB: key("Tab"); break;
          default: break;
        }
        break;
      default:
        break;
    }
  }
  if (quit) {
    InputEvent e;
    e.type = InputEvent::Type::Quit;
    out.push_back(e);
  }
}

// ---------------------------------------------------------------- drawing

SDL_Texture* SdlBackend::NewTarget(int width, int height) const {
  SDL_RendererInfo info;
  // A null result tells the callers to do without a target: Render then paints each changed frame
  // in full, and ReadFrame uses the back buffer.
  if (SDL_GetRendererInfo(renderer_, &info) != 0 || !(info.flags & SDL_RENDERER_TARGETTEXTURE)) return nullptr;
  // In the window's own format showing the frame is a plain copy of its rows.
  Uint32 format = window_ ? SDL_GetWindowPixelFormat(window_) : memory_->format->format;
  bool supported = false;
  for (Uint32 i = 0; i < info.num_texture_formats; ++i) supported = supported || info.texture_formats[i] == format;
  // Falls back to ARGB8888 when the renderer does not list the window's format, or when it is not
  // a plain format of four bytes a pixel.
  if (!supported || SDL_BYTESPERPIXEL(format) != 4 || SDL_ISPIXELFORMAT_INDEXED(format)) format = SDL_PIXELFORMAT_ARGB8888;
  SDL_Texture* t = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, width, height);
  // The frame must replace what is in the window; blending would let old pixels show wherever the
  // target's alpha is below 255.
  if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
  return t;
}

// Makes frame_ match the window's size. A new texture holds nothing yet, so frameKept_ is cleared
// and the next paint is a full one. False means that no frame can be kept.
bool SdlBackend::EnsureFrame() {
  Vec2 size = WindowSize();
  int w = std::max(1, int(size.x)), h = std::max(1, int(size.y));
  if (frame_) {
    int fw = 0, fh = 0;
    SDL_QueryTexture(frame_, nullptr, nullptr, &fw, &fh);
    if (fw == w && fh == h) return true;
    SDL_DestroyTexture(frame_);
    frame_ = nullptr;
  }
  frameKept_ = false;
  frame_ = NewTarget(w, h);
  return frame_ != nullptr;
}

void SdlBackend::ApplyClip() {
  // While damage is painted this shortcut is not taken: even with no clip open, drawing must stay
  // inside view_, or it would spill over kept pixels.
  if (clips_.empty() && !damaging_) {
    clipEmpty_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  // The painted part's edges are whole pixels: rounding after the intersection changes nothing.
  const Rect c = clips_.empty() ? view_ : clips_.back().Intersect(view_);
  // The edges are rounded, not the width, so clips that share an edge meet without gap or overlap.
  // For x = 10.4 and width 5.2 the edges 10.4 and 15.6 become 10 and 16, a width of 6.
  int l = int(std::lround(c.x)), t = int(std::lround(c.y));
  int r = int(std::lround(c.x + c.width)), b = int(std::lround(c.y + c.height));
  // SDL treats an empty clip rect as "no clipping": skip drawing instead.
  clipEmpty_ = r <= l || b <= t;
  // For an empty clip SDL keeps its previous rectangle, so PaintCommands has to check clipEmpty_
  // before it draws.
  if (!clipEmpty_) {
    SDL_Rect rect{l, t, r - l, b - t};
    SDL_RenderSetClipRect(renderer_, &rect);
  }
}

// Looking at the innermost clip is enough, because each pushed clip is stored already intersected
// with those around it. Pass an unrotated box, or one that covers the rotated shape.
bool SdlBackend::Visible(const Rect& r) const {
  Rect view = view_;
  if (!clips_.empty()) view = view.Intersect(clips_.back());
  return !r.Intersect(view).Empty();
}

void SdlBackend::Render(const DrawList& list) {
  // An idle screen costs nothing to show: the window still holds this very frame.
  const bool same = list == shown_;
  if (!redraw_ && same) return;
  ++paintedFrames_;
  // Remembered before redraw_ is reset, since the choice of what to paint below still depends on
  // it.
  const bool windowLost = redraw_;
  redraw_ = false;
  // The software renderer's window keeps its pixels from one present to the next: it is the kept
  // frame itself, and a full repaint costs what it did without one.
  const bool direct = keepsWindow_;
  // Here the window itself was the kept frame, so losing its picture means painting in full. A
  // separate frame_ texture survives that and can just be shown again.
  if (direct && windowLost) frameKept_ = false;
  // With `direct` set EnsureFrame is not called, so no frame texture is made for a window that
  // keeps its own pixels.
  const bool kept = direct || EnsureFrame();
  SDL_SetRenderTarget(renderer_, kept && !direct ? frame_ : nullptr);
  const Vec2 size = WindowSize();
  if (kept && frameKept_ && same) {
    // The window lost its picture, the kept frame did not.
    lastPaint_ = {};
    KeepPictures(list);
  } else if (kept && frameKept_ && damageOnly_) {
    // Compares against shown_, which must therefore still be the previous list; it is replaced
    // further down.
    lastPaint_ = FindDamage(shown_, list, [this](const DrawCommand& c) { return PaintedBounds(c); }, size);
    if (lastPaint_.full) {
      Paint(list);
    } else {
      PaintDamage(list, lastPaint_);
      KeepPictures(list);
    }
  } else {
    lastPaint_ = {{Rect{0, 0, size.x, size.y}}, true};
    Paint(list);
  }
  if (!same) shown_ = list;
  // Stays false when there is no target texture, which sends each later changed frame down the
  // full-paint branch.
  frameKept_ = kept;
  if (kept && !direct) {
    // The whole frame is copied even after a small repaint, because the back buffer need not hold
    // the previous picture.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
  }
  SDL_RenderPresent(renderer_);
  // Pictures this frame did not draw may give their pixels back now.
  life_->budget.EndFrame();
}

// The last command that paints every pixel of the window opaquely, outside any clip: what comes
// before it cannot show. A fader at full strength covers a whole scene this way, and the software
// renderer would otherwise draw that scene in full underneath it.
size_t SdlBackend::FirstVisibleCommand(const DrawList& list) const {
  const Vec2 size = WindowSize();
  const std::vector<DrawCommand>& commands = list.Commands();
  size_t first = 0;
  int depth = 0;
  for (size_t i = 0; i < commands.size(); ++i) {
    const DrawCommand& c = commands[i];
    if (c.kind == DrawCommand::Kind::PushClip) {
      ++depth;
    } else if (c.kind == DrawCommand::Kind::PopClip) {
      // An unmatched PopClip is ignored, just as PaintCommands ignores it, so both agree on which
      // clips are open.
      depth = std::max(0, depth - 1);
    } else if (depth == 0 && c.kind == DrawCommand::Kind::Quad && c.rotation == 0 && c.cornerRadius < 0.5f &&
               ToSdl(c.color).a == 255 && c.rect.x <= 0 && c.rect.y <= 0 && c.rect.x + c.rect.width >= size.x &&
               c.rect.y + c.rect.height >= size.y) {
      first = i;
    }
  }
  return first;
}

// Paints the list from a black background over the whole of the current render target, which the
// caller has chosen.
void SdlBackend::Paint(const DrawList& list) {
  const Vec2 size = WindowSize();
  view_ = {0, 0, size.x, size.y};
  damaging_ = false;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  PaintCommands(list);
}

// Runs the list once per damaged rectangle, clipped to it, so a few small areas cost little while
// many would repeat the walk each time. Pixels outside the rectangles keep the previous frame.
void SdlBackend::PaintDamage(const DrawList& list, const Damage& damage) {
  damaging_ = true;
  for (const Rect& r : damage.rects) {
    view_ = r;
    SDL_Rect area{int(r.x), int(r.y), int(r.width), int(r.height)};
    SDL_RenderSetClipRect(renderer_, &area);
    // Without blending, black replaces the old pixels. SDL_RenderClear would not do here: it
    // ignores the clip and would wipe the kept frame.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer_, &area);
    PaintCommands(list);
  }
  // Back to the whole window, so that later visibility tests and clips are not limited to the last
  // damaged rectangle.
  damaging_ = false;
  const Vec2 size = WindowSize();
  view_ = {0, 0, size.x, size.y};
}

void SdlBackend::PaintCommands(const DrawList& list) {
  clips_.clear();
  ApplyClip();
  const std::vector<DrawCommand>& commands = list.Commands();
  // The clips opened before the covering command are all closed again by then.
  for (size_t i = FirstVisibleCommand(list); i < commands.size(); ++i) {
    const DrawCommand& c = commands[i];
    switch (c.kind) {
      case DrawCommand::Kind::PushClip:
        // Storing the intersection makes the top of the stack the full effective clip, and a pop
        // restores the outer one without recalculation.
        clips_.push_back(clips_.empty() ? c.rect : clips_.back().Intersect(c.rect));
        ApplyClip();
        continue;
      case DrawCommand::Kind::PopClip:
        if (!clips_.empty()) clips_.pop_back();
        ApplyClip();
        continue;
      default:
        break;
    }
    // Checked after the clip commands, so pushes and pops keep the stack balanced even while
    // nothing can be drawn.
    if (clipEmpty_) continue;
    switch (c.kind) {
      case DrawCommand::Kind::Quad:
        // A rotated quad can reach outside c.rect, so the test on that box is used just for
        // unrotated ones.
        if (c.rotation != 0 || Visible(c.rect)) painter_->Quad(c.rect, c.color, c.rotation, c.cornerRadius);
        break;
      case DrawCommand::Kind::Sprite:
        DrawSprite(c);
        break;
      case DrawCommand::Kind::Text:
        DrawText(c);
        break;
      default:
        break;
    }
  }
  clips_.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
}

// The pictures on screen count as drawn in every painted frame, painted again or not: the budget
// never takes the copies of what the kept frame shows.
void SdlBackend::KeepPictures(const DrawList& list) {
  const Vec2 size = WindowSize();
  // Walks the clips in a list of its own and tests against the whole window, not view_: a sprite
  // outside the damage is still on screen.
  std::vector<Rect> clips;
  for (const DrawCommand& c : list.Commands()) {
    if (c.kind == DrawCommand::Kind::PushClip) {
      clips.push_back(clips.empty() ? c.rect : clips.back().Intersect(c.rect));
    } else if (c.kind == DrawCommand::Kind::PopClip) {
      if (!clips.empty()) clips.pop_back();
    } else if (c.kind == DrawCommand::Kind::Sprite) {
      auto* t = dynamic_cast<SdlTexture*>(c.texture.get());
      if (!t || t->width <= 0 || t->height <= 0 || c.rect.Empty()) continue;
      const Rect dst = SpriteRect(c, *t);
      Rect view{0, 0, size.x, size.y};
      if (!clips.empty()) view = view.Intersect(clips.back());
      if (c.rotation == 0 && dst.Intersect(view).Empty()) continue;
      // The size and radius have to be worked out as in DrawSprite, so that the copy kept is the
      // one that was drawn.
      t->Gpu(life_, int(std::lround(dst.width)), int(std::lround(dst.height)), c.cornerRadius);
    }
  }
}

namespace {

// The box around `r` turned by `degrees` about `centre`.
Rect Turned(const Rect& r, Vec2 centre, float degrees) {
  if (degrees == 0) return r;
  const float a = degrees * float(M_PI) / 180.f, cs = std::cos(a), sn = std::sin(a);
  float l = 1e30f, t = 1e30f, right = -1e30f, b = -1e30f;
  for (int k = 0; k < 4; ++k) {
    // Bit 0 of k picks the right edge and bit 1 the bottom, which gives the four corners. A box
    // {0, 0, 10, 20} turned 90 degrees about (5, 10) yields {-5, 5, 20, 10}.
    const float x = (k & 1 ? r.x + r.width : r.x) - centre.x, y = (k & 2 ? r.y + r.height : r.y) - centre.y;
    const float px = centre.x + x * cs - y * sn, py = centre.y + x * sn + y * cs;
    l = std::min(l, px), right = std::max(right, px), t = std::min(t, py), b = std::max(b, py);
  }
  return {l, t, right - l, b - t};
}

Rect Grown(const Rect& r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

}  // namespace

Rect SdlBackend::SpriteRect(const DrawCommand& c, const SdlTexture& t) const {
  Rect dst = c.rect;
  if (c.preserveAspect) {
    // The smaller ratio makes the whole picture fit, and the rest is split evenly. A 200 × 100
    // picture in a 100 × 100 box gets scale 0.5, so it is 100 × 50 and sits 25 lower. Callers
    // check first that the picture's sides are above zero, as they are divisors here.
    float scale = std::min(dst.width / float(t.width), dst.height / float(t.height));
    float w = float(t.width) * scale, h = float(t.height) * scale;
    dst = {dst.x + (dst.width - w) / 2, dst.y + (dst.height - h) / 2, w, h};
  }
  return dst;
}

// Must cover every pixel the command can touch. A box too large costs some extra painting, while
// one too small leaves stale pixels in the kept frame.
Rect SdlBackend::PaintedBounds(const DrawCommand& c) {
  // A pixel's worth around every shape: edges are smoothed and positions rounded.
  constexpr float kEdge = 1;
  switch (c.kind) {
    case DrawCommand::Kind::Quad:
      return Grown(Turned(c.rect, c.rect.Center(), c.rotation), kEdge);
    case DrawCommand::Kind::Sprite: {
      auto* t = dynamic_cast<const SdlTexture*>(c.texture.get());
      Rect dst = t && t->width > 0 && t->height > 0 ? SpriteRect(c, *t) : c.rect;
      return Grown(Turned(dst, dst.Center(), c.rotation), kEdge);
    }
    case DrawCommand::Kind::Text: {
      // The same conditions under which DrawText draws nothing; an empty box adds no damage.
      if (c.text.empty() || c.color.a <= 0 || fonts_->Empty()) return {};
      const float wrap = SdlTextCache::WrapWidth(c.style, c.rect.width);
      const TextLayout& layout = texts_->Layout(c.text, c.style, wrap);
      // Placement repeats DrawText's arithmetic, rounding included. A change to one needs the same
      // change in the other.
      const float top = std::round(c.rect.y + (c.rect.height - float(layout.height)) * AlignFactor(c.style.vAlign));
      const float h = AlignFactor(c.style.hAlign);
      Rect block;
      for (const TextPiece& piece : layout.pieces) {
        const float lineWidth = float(layout.lineWidths[size_t(piece.line)]);
        const float left = std::round(c.rect.x + (c.rect.width - lineWidth) * h);
        block = Union(block, Rect{left + float(piece.x), top + float(piece.y), float(piece.width), float(piece.height)});
      }
      // Glyphs may reach past their advance (italics, accents): a quarter of the size covers them.
      const Rect rough = Grown(Turned(block, c.rect.Center(), c.rotation), float(layout.pixelSize) / 4 + 2 * kEdge);
      const Vec2 size = WindowSize();
      if (rough.Intersect({0, 0, size.x, size.y}).Empty()) return rough;
      // On screen the text is rendered anyway, and its runs are exactly where it paints.
      const CachedText& text = texts_->Rendered(renderer_, c.text, c.style, wrap);
      Rect painted;
      for (const RenderedRun& run : text.runs) {
        const float lineWidth = float(text.layout.lineWidths[size_t(run.line)]);
        const float left = std::round(c.rect.x + (c.rect.width - lineWidth) * h);
        painted = Union(painted, Rect{left + float(run.x), top + float(run.y), float(run.width), float(run.height)});
      }
      return Grown(Turned(painted, c.rect.Center(), c.rotation), kEdge);
    }
    default:
      return {};
  }
}

void SdlBackend::DrawSprite(const DrawCommand& c) {
  auto* t = dynamic_cast<SdlTexture*>(c.texture.get());
  if (!t || t->width <= 0 || t->height <= 0 || c.rect.Empty()) return;
  const Rect dst = SpriteRect(c, *t);
  // Rotated sprites skip this test, since dst is their box before turning.
  if (c.rotation == 0 && !Visible(dst)) return;
  // Pictures come with their corners cut, smoothly, at the drawn size: the software renderer's
  // textured geometry loses pictures inside a clip and frays a rounded outline.
  SDL_Texture* gpu = t->Gpu(life_, int(std::lround(dst.width)), int(std::lround(dst.height)), c.cornerRadius);
  // Radius 0, because the corners are already cut in the texture itself and must not be rounded a
  // second time.
  painter_->Picture(gpu, dst, c.color, c.rotation, 0);
}

void SdlBackend::DrawText(const DrawCommand& c) {
  if (c.text.empty() || c.color.a <= 0 || fonts_->Empty()) return;
  float wrap = SdlTextCache::WrapWidth(c.style, c.rect.width);
  const TextLayout& layout = texts_->Layout(c.text, c.style, wrap);
  // Whole-pixel positions keep the glyph textures sharp. A layout 30 high, set to Middle in a box
  // at y = 100 and 50 high, starts at 110.
  float top = std::round(c.rect.y + (c.rect.height - float(layout.height)) * AlignFactor(c.style.vAlign));
  float h = AlignFactor(c.style.hAlign);
  if (c.rotation == 0) {
    // Off-screen texts are not rendered at all (long scrolled lists).
    float margin = float(layout.pixelSize);
    float left = c.rect.x + (c.rect.width - float(layout.width)) * h;
    Rect block{left - margin, top - margin, float(layout.width) + 2 * margin, float(layout.height) + 2 * margin};
    if (!Visible(block)) return;
  }
  const CachedText& text = texts_->Rendered(renderer_, c.text, c.style, wrap);
  SDL_Color tint = ToSdl(c.color);
  Vec2 centre = c.rect.Center();
  for (const RenderedRun& run : text.runs) {
    float lineWidth = float(text.layout.lineWidths[size_t(run.line)]);
    // Each line is aligned by its own width, so the lines of a centred text are centred one by
    // one.
    float left = std::round(c.rect.x + (c.rect.width - lineWidth) * h);
    SDL_FRect dst{left + float(run.x), top + float(run.y), float(run.width), float(run.height)};
    if (run.color)
      SDL_SetTextureColorMod(run.texture, 255, 255, 255);
    else
      SDL_SetTextureColorMod(run.texture, tint.r, tint.g, tint.b);
    // The textures are cached and reused by other commands, so colour and alpha are set again at
    // each draw. Runs with colours of their own, such as emoji, take just the alpha.
    SDL_SetTextureAlphaMod(run.texture, tint.a);
    if (c.rotation == 0) {
      SDL_RenderCopyF(renderer_, run.texture, nullptr, &dst);
    } else {
      // SDL wants the pivot relative to dst. Measuring it from the centre of the command's box
      // makes all runs turn together as one block.
      SDL_FPoint pivot{centre.x - dst.x, centre.y - dst.y};
      SDL_RenderCopyExF(renderer_, run.texture, nullptr, &dst, double(c.rotation), &pivot, SDL_FLIP_NONE);
    }
  }
}

Vec2 SdlBackend::MeasureText(const std::string& text, const TextStyle& style, float maxWidth) {
  // With no fonts there is nothing to lay out, and the size is zero.
  if (fonts_->Empty()) return {};
  const TextLayout& layout = texts_->Layout(text, style, SdlTextCache::WrapWidth(style, maxWidth));
  return {float(layout.width), float(layout.height)};
}

// ---------------------------------------------------------------- pictures

std::shared_ptr<Texture> SdlBackend::LoadTexture(const std::string& bytes) {
  auto t = SdlTexture::Decode(bytes);
  // Counted from the start: pictures are often decoded well before they are drawn, if ever.
  if (t) t->Attach(life_);
  return t;
}

std::shared_ptr<Texture> SdlBackend::ResizeTexture(const std::shared_ptr<Texture>& texture, int width, int height) {
  auto* t = dynamic_cast<SdlTexture*>(texture.get());
  // Null for a texture of another backend, a size that is not positive, or a picture without
  // source pixels; the caller then gets null back. The original picture is left as it is.
  SDL_Surface* source = t && width > 0 && height > 0 ? t->Source() : nullptr;
  if (!source) return nullptr;
  auto scaled = SdlTexture::FromSurface(ScaleSurface(source, width, height));
  if (scaled) scaled->Attach(life_);
  return scaled;
}

std::string SdlBackend::EncodePng(const std::shared_ptr<Texture>& texture) {
  auto* t = dynamic_cast<SdlTexture*>(texture.get());
  if (!t) return {};
  // Pixels sets this to say whether the surface was made for this call and has to be freed here,
  // or still belongs to the picture.
  bool owned = false;
  SDL_Surface* s = t->Pixels(t->width, t->height, owned);
  std::string png = SurfaceToPng(s);
  if (owned) SDL_FreeSurface(s);
  return png;
}

bool SdlBackend::ReadTarget(SDL_Texture* target, std::vector<uint32_t>& pixels, int width, int height) {
  // Opaque black beforehand, so the buffer has its full size and defined contents even if reading
  // fails. A null target reads the window.
  pixels.assign(size_t(width) * size_t(height), 0xFF000000u);
  SDL_SetRenderTarget(renderer_, target);
  const bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) == 0;
  SDL_SetRenderTarget(renderer_, nullptr);
  if (!read) Console::Warning(std::string("The frame could not be read back: ") + SDL_GetError());
  // A frame is opaque; blending may leave partial alpha in the target.
  for (uint32_t& p : pixels) p |= 0xFF000000u;
  return read;
}

bool SdlBackend::ReadFrame(std::vector<uint32_t>& pixels, bool repaintInFull) {
  const Vec2 size = WindowSize();
  const int w = std::max(1, int(size.x)), h = std::max(1, int(size.y));
  // The cheap path reads the kept pixels as they are. It needs frameKept_, otherwise the frame
  // could be out of date or empty.
  if (!repaintInFull && frameKept_ && (keepsWindow_ || frame_)) return ReadTarget(keepsWindow_ ? nullptr : frame_, pixels, w, h);
  // The shown list painted again: into a target of its own, else into the back buffer.
  SDL_Texture* target = NewTarget(w, h);
  SDL_SetRenderTarget(renderer_, target);
  // Goes into a separate target, so the kept frame stays untouched and can be compared with this
  // full paint.
  Paint(shown_);
  const bool read = ReadTarget(target, pixels, w, h);
  if (target) {
    SDL_DestroyTexture(target);
  } else {
    redraw_ = true;  // the back buffer now holds the picture, not what is on screen
  }
  return read;
}

bool SdlBackend::Screenshot(const std::string& path) {
  std::vector<uint32_t> pixels;
  const bool read = ReadFrame(pixels, false);
  const Vec2 size = WindowSize();
  const int w = std::max(1, int(size.x)), h = std::max(1, int(size.y));
  // A frame that could not be read still gives a picture, all black; the result says just whether
  // the file was written.
  if (!read) std::fill(pixels.begin(), pixels.end(), 0xFF000000u);
  // The surface uses the vector's memory without copying it, so `pixels` must stay alive and
  // unresized until the surface is freed.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  bool ok = SurfaceToPngFile(s, path);
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace engine::sdl
