#include "platform/sdl/beeper.h"

namespace mox::sdl {

namespace {

constexpr int kRate = 22050;
constexpr int kToneHz = 880;
constexpr int kToneMs = 120;
// Silence after the tone, so that closing the device at the end never cuts
// it short.
constexpr int kTailMs = 60;
constexpr int16_t kLevel = 6000;

}  // namespace

Beeper::~Beeper() {
  close();
}

bool Beeper::open() {
  if (device_ != 0) return true;
  if (unavailable_) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    unavailable_ = true;
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  // No callback: the tone is queued. SDL converts to what the device takes.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    unavailable_ = true;
    return false;
  }
  if (tone_.empty()) {
    const int half_period = kRate / kToneHz / 2;
    const int tone_samples = kRate * kToneMs / 1000;
    tone_.assign(static_cast<size_t>(tone_samples + kRate * kTailMs / 1000), 0);
    for (int i = 0; i < tone_samples; ++i) {
      tone_[static_cast<size_t>(i)] = (i / half_period) % 2 == 0 ? kLevel : -kLevel;
    }
  }
  return true;
}

void Beeper::beep() {
  if (!open()) return;
  // Beeps in quick succession do not pile up into a long tone.
  if (SDL_GetQueuedAudioSize(device_) > tone_.size() * sizeof(int16_t)) return;
  SDL_QueueAudio(device_, tone_.data(), static_cast<Uint32>(tone_.size() * sizeof(int16_t)));
  SDL_PauseAudioDevice(device_, 0);
  playing_ = true;
}

void Beeper::idle() {
  if (!playing_ || SDL_GetQueuedAudioSize(device_) != 0) return;
  release();
}

void Beeper::release() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  device_ = 0;
  playing_ = false;
}

void Beeper::close() {
  release();
  unavailable_ = false;
}

}  // namespace mox::sdl
