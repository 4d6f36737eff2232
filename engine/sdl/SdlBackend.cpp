#include "engine/sdl/SdlBackend.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/Console.h"

namespace engine::sdl {

namespace {

bool HeadlessDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

float AlignFactor(HAlign a) { return a == HAlign::Left ? 0.f : a == HAlign::Center ? 0.5f : 1.f; }
float AlignFactor(VAlign a) { return a == VAlign::Top ? 0.f : a == VAlign::Middle ? 0.5f : 1.f; }

}  // namespace

SdlBackend::SdlBackend(int width, int height, const std::string& title) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    // No display to open a window on: draw off screen rather than not at all.
    std::string why = SDL_GetError();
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
  life_ = std::make_shared<RendererLife>();
  life_->renderer = renderer_;
  fonts_ = std::make_unique<SdlFontSet>();
  texts_ = std::make_unique<SdlTextCache>(*fonts_);
  painter_ = std::make_unique<SdlPainter>(renderer_);
  audio_ = std::make_unique<SdlAudio>();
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
  SDL_FreeSurface(memory_);
  if (window_) SDL_DestroyWindow(window_);
  TTF_Quit();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlBackend::CreateRenderer(int width, int height, const std::string& title) {
  width = std::max(1, width);
  height = std::max(1, height);
  // Nobody sees an off-screen window: a software GL there costs ~130 MB and more CPU than
  // SDL's own software renderer drawing straight into the window's memory.
  const bool unseen = HeadlessDriver() && !SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (unseen) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_RESIZABLE);
  if (window_ && unseen) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  } else if (window_) {
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (!HeadlessDriver()) flags |= SDL_RENDERER_PRESENTVSYNC;
    renderer_ = SDL_CreateRenderer(window_, -1, flags);
    if (!renderer_) {
      Console::Warning(std::string("No accelerated renderer (") + SDL_GetError() + "); drawing in software.");
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
  } else {
    Console::Warning(std::string("No window (") + SDL_GetError() + "); drawing into memory.");
  }
  if (!renderer_) {
    memory_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (memory_) renderer_ = SDL_CreateSoftwareRenderer(memory_);
  }
  if (!renderer_) {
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
  if (release) fingers_.erase(finger);
  return id;
}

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
            redraw_ = true;
            ToForeground(out);
            break;
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_EXPOSED:
            redraw_ = true;
            break;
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
        if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        // Finger positions are 0..1 of the window.
        int w = 0, h = 0;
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
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) != 0 || !(info.flags & SDL_RENDERER_TARGETTEXTURE)) return false;
  frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!frame_) return false;
  SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
  SDL_SetRenderTarget(renderer_, frame_);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_SetRenderTarget(renderer_, nullptr);
  return true;
}

void SdlBackend::ApplyClip() {
  if (clips_.empty()) {
    clipEmpty_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const Rect& c = clips_.back();
  int l = int(std::lround(c.x)), t = int(std::lround(c.y));
  int r = int(std::lround(c.x + c.width)), b = int(std::lround(c.y + c.height));
  // SDL treats an empty clip rect as "no clipping": skip drawing instead.
  clipEmpty_ = r <= l || b <= t;
  if (!clipEmpty_) {
    SDL_Rect rect{l, t, r - l, b - t};
    SDL_RenderSetClipRect(renderer_, &rect);
  }
}

bool SdlBackend::Visible(const Rect& r) const {
  Vec2 size = WindowSize();
  Rect view{0, 0, size.x, size.y};
  if (!clips_.empty()) view = view.Intersect(clips_.back());
  return !r.Intersect(view).Empty();
}

void SdlBackend::Render(const DrawList& list) {
  // An idle screen costs nothing to show: the window still holds this very frame.
  if (!redraw_ && list == shown_) return;
  shown_ = list;
  redraw_ = false;
  SDL_SetRenderTarget(renderer_, nullptr);
  Paint(shown_);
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
      depth = std::max(0, depth - 1);
    } else if (depth == 0 && c.kind == DrawCommand::Kind::Quad && c.rotation == 0 && c.cornerRadius < 0.5f &&
               ToSdl(c.color).a == 255 && c.rect.x <= 0 && c.rect.y <= 0 && c.rect.x + c.rect.width >= size.x &&
               c.rect.y + c.rect.height >= size.y) {
      first = i;
    }
  }
  return first;
}

void SdlBackend::Paint(const DrawList& list) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  clips_.clear();
  clipEmpty_ = false;
  const std::vector<DrawCommand>& commands = list.Commands();
  // The clips opened before the covering command are all closed again by then.
  for (size_t i = FirstVisibleCommand(list); i < commands.size(); ++i) {
    const DrawCommand& c = commands[i];
    switch (c.kind) {
      case DrawCommand::Kind::PushClip:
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
    if (clipEmpty_) continue;
    switch (c.kind) {
      case DrawCommand::Kind::Quad:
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
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlBackend::DrawSprite(const DrawCommand& c) {
  auto* t = dynamic_cast<SdlTexture*>(c.texture.get());
  if (!t || t->width <= 0 || t->height <= 0 || c.rect.Empty()) return;
  Rect dst = c.rect;
  if (c.preserveAspect) {
    float scale = std::min(dst.width / float(t->width), dst.height / float(t->height));
    float w = float(t->width) * scale, h = float(t->height) * scale;
    dst = {dst.x + (dst.width - w) / 2, dst.y + (dst.height - h) / 2, w, h};
  }
  if (c.rotation == 0 && !Visible(dst)) return;
  // Pictures come with their corners cut, smoothly, at the drawn size: the software renderer's
  // textured geometry loses pictures inside a clip and frays a rounded outline.
  SDL_Texture* gpu = t->Gpu(life_, int(std::lround(dst.width)), int(std::lround(dst.height)), c.cornerRadius);
  painter_->Picture(gpu, dst, c.color, c.rotation, 0);
}

void SdlBackend::DrawText(const DrawCommand& c) {
  if (c.text.empty() || c.color.a <= 0 || fonts_->Empty()) return;
  float wrap = SdlTextCache::WrapWidth(c.style, c.rect.width);
  const TextLayout& layout = texts_->Layout(c.text, c.style, wrap);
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
    float left = std::round(c.rect.x + (c.rect.width - lineWidth) * h);
    SDL_FRect dst{left + float(run.x), top + float(run.y), float(run.width), float(run.height)};
    if (run.color)
      SDL_SetTextureColorMod(run.texture, 255, 255, 255);
    else
      SDL_SetTextureColorMod(run.texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(run.texture, tint.a);
    if (c.rotation == 0) {
      SDL_RenderCopyF(renderer_, run.texture, nullptr, &dst);
    } else {
      SDL_FPoint pivot{centre.x - dst.x, centre.y - dst.y};
      SDL_RenderCopyExF(renderer_, run.texture, nullptr, &dst, double(c.rotation), &pivot, SDL_FLIP_NONE);
    }
  }
}

Vec2 SdlBackend::MeasureText(const std::string& text, const TextStyle& style, float maxWidth) {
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
  SDL_Surface* source = t && width > 0 && height > 0 ? t->Source() : nullptr;
  if (!source) return nullptr;
  auto scaled = SdlTexture::FromSurface(ScaleSurface(source, width, height));
  if (scaled) scaled->Attach(life_);
  return scaled;
}

std::string SdlBackend::EncodePng(const std::shared_ptr<Texture>& texture) {
  auto* t = dynamic_cast<SdlTexture*>(texture.get());
  if (!t) return {};
  bool owned = false;
  SDL_Surface* s = t->Pixels(t->width, t->height, owned);
  std::string png = SurfaceToPng(s);
  if (owned) SDL_FreeSurface(s);
  return png;
}

bool SdlBackend::Screenshot(const std::string& path) {
  Vec2 size = WindowSize();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, int(size.x), int(size.y), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 255));
  // The shown frame is drawn again for the picture, so frames need no copy kept for this.
  bool targeted = EnsureFrame();
  SDL_SetRenderTarget(renderer_, targeted ? frame_ : nullptr);
  Paint(shown_);
  bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
  SDL_SetRenderTarget(renderer_, nullptr);
  // Without targets the back buffer now holds the picture, not what is on screen.
  if (!targeted) redraw_ = true;
  if (!read) Console::Warning(std::string("The frame could not be read back: ") + SDL_GetError());
  // A frame is opaque; blending may leave partial alpha in the target.
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) row[x] |= 0xFF000000u;
  }
  bool ok = SurfaceToPngFile(s, path);
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace engine::sdl
