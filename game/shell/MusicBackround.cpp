/*
 * Plays the looped clip and moves its volume with one per-frame step per fade direction. PlayMusic
 * and StopMusic each cancel both fades before starting their own, since two running together would
 * push the volume opposite ways. The session pointer names the instance in charge; in another
 * instance, Start and the background and foreground handlers do nothing.
 */
#include "game/shell/MusicBackround.h"

#include "engine/Backend.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "game/data/GameData.h"
#include "game/shell/ShellHooks.h"

namespace zintora {

// A duplicate that goes away must not unregister the first one, hence the comparison.
MusicBackround::~MusicBackround() {
  if (Session().musicBackround == this) Session().musicBackround = nullptr;
}

void MusicBackround::Awake() {
  if (Session().musicBackround && Session().musicBackround != this) {
    node()->Destroy();
    return;
  }
  Session().musicBackround = this;
}

void MusicBackround::Start() {
  if (Session().musicBackround != this) return;
  if (GameData::Instance().isMusicOn) PlayMusic();
}

void MusicBackround::OnDestroy() {
  if (Session().musicBackround == this) Session().musicBackround = nullptr;
}

engine::IAudio* MusicBackround::Audio() {
  // Looked up on first use and kept; without a world or backend it stays null and callers skip the
  // sound.
  if (!audioSource && engine::World::Exists() && engine::World::Get().backend())
    audioSource = &engine::World::Get().backend()->Audio();
  return audioSource;
}

void MusicBackround::SetVolume(float v) {
  volume = v;
  if (auto* a = Audio()) a->SetMusicVolume(v);
}

bool MusicBackround::FadingIn() const { return playCoroutine && engine::World::Get().scheduler().IsPending(playCoroutine); }
bool MusicBackround::FadingOut() const { return stopCoroutine && engine::World::Get().scheduler().IsPending(stopCoroutine); }

void MusicBackround::PlayMusic() {
  auto& scheduler = engine::World::Get().scheduler();
  if (stopCoroutine) scheduler.Cancel(stopCoroutine);
  stopCoroutine = 0;
  if (playCoroutine) scheduler.Cancel(playCoroutine);
  volume = 0;
  if (auto* a = Audio()) a->PlayMusic(clip, 0, true);
  playCoroutine = scheduler.EveryFrame(node(), [this](float dt) {
    if (volume >= maxVolume) {
      playCoroutine = 0;
      return false;
    }
    // Volume changes by dt / fadeTime, so with fadeTime 2 a 0.02 s frame adds 0.01, and reaching
    // 0.45 takes about 0.9 s.
    SetVolume(fadeTime > 0 ? volume + dt / float(fadeTime) : maxVolume);
    return true;
  });
}

void MusicBackround::StopMusic() {
  auto& scheduler = engine::World::Get().scheduler();
  if (playCoroutine) scheduler.Cancel(playCoroutine);
  playCoroutine = 0;
  if (stopCoroutine) scheduler.Cancel(stopCoroutine);
  // The fade-out starts from maxVolume even if a fade-in had not got there yet.
  SetVolume(maxVolume);
  stopCoroutine = scheduler.EveryFrame(node(), [this](float dt) {
    SetVolume(fadeTime > 0 ? volume - dt / float(fadeTime) : 0);
    if (volume > 0) return true;
    if (auto* a = Audio()) a->StopMusic();
    stopCoroutine = 0;
    return false;
  });
}

void MusicBackround::OnBackground() {
  if (Session().musicBackround != this || !ShellHooks::Get().isStartSessionMainMenu) return;
  if (GameData::Instance().isMusicOn)
    if (auto* a = Audio()) a->PauseMusic();
}

void MusicBackround::OnForeground() {
  if (Session().musicBackround != this) return;
  // The music setting is read at the end of the frame, not when the app returns.
  engine::World::Get().scheduler().EndOfFrame(node(), [this] {
    if (GameData::Instance().isMusicOn)
      if (auto* a = Audio()) a->ResumeMusic();
  });
}

}  // namespace zintora
