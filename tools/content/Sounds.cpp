/*
 * Synthesises a fixed set of sounds as 16-bit mono samples and writes such samples as WAV files.
 * The table kRecipes ties each file name to a function and a peak level; SynthesiseSounds runs the
 * function to fill a Buffer of doubles, and ToPcm scales that to the peak. Most functions mix by
 * adding tones and noise into one buffer, so levels inside a sound matter only relative to each
 * other. A function that needs noise makes its own generator, so one sound can't alter another.
 */
#include "tools/content/Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace content {

namespace {

constexpr double kPi = 3.14159265358979323846;
// A double, so that i / kRate gives fractional seconds.
constexpr double kRate = kSampleRate;

using Buffer = std::vector<double>;

Buffer Silence(double seconds) { return Buffer(static_cast<size_t>(seconds * kRate), 0.0); }

// Note 69 is 440 Hz and 12 steps double the pitch, so note 81 gives 880 Hz.
double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Fixed-seed noise, so every build writes the same bytes.
class Noise {
 public:
  // A xorshift generator: the state must start nonzero, or it would stay at zero. The top 53 bits,
  // as many as a double holds exactly, are scaled to the range from -1 up to but not including 1.
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return (state_ >> 11) * (2.0 / 9007199254740992.0) - 1.0;
  }

 private:
  uint64_t state_ = 0x2545F4914F6CDD1Dull;
};

// A struck tone: partials (ratio, level) under an exponential decay with a short attack.
// When wrap is set, samples past the end continue at the start (for loops).
void Strike(Buffer& b, double at, double hz, double level, double decay, std::initializer_list<std::pair<double, double>> partials,
            double attack = 0.004, bool wrap = false, double length = 0) {
  // Without a length the tone rings for seven decay times, when it is down to e^-7, about 0.1% of
  // its level, so stopping there is hardly audible.
  const double dur = length > 0 ? length : decay * 7;
  const size_t start = static_cast<size_t>(at * kRate);
  const size_t n = static_cast<size_t>(dur * kRate);
  for (size_t i = 0; i < n; ++i) {
    size_t idx = start + i;
    if (idx >= b.size()) {
      if (!wrap) break;
      idx %= b.size();
    }
    const double t = i / kRate;
    // The attack ramp avoids a click at the start. It divides by attack, which must therefore be
    // above zero.
    double env = std::exp(-t / decay) * std::min(1.0, t / attack);
    if (length > 0) env *= std::min(1.0, (dur - t) / 0.02);  // clean end of a held note
    double v = 0;
    for (const auto& [ratio, amp] : partials) v += amp * std::sin(2 * kPi * hz * ratio * t);
    b[idx] += level * env * v;
  }
}

// A held tone with slow attack and release (music pads).
void Pad(Buffer& b, double at, double seconds, double hz, double level) {
  const size_t start = static_cast<size_t>(at * kRate);
  // The extra 0.8 seconds hold the release, so a pad overlaps what follows. Indexes wrap round the
  // buffer, so the last chord of a loop fades out under the first.
  const size_t n = static_cast<size_t>((seconds + 0.8) * kRate);
  for (size_t i = 0; i < n; ++i) {
    const size_t idx = (start + i) % b.size();
    const double t = i / kRate;
    const double env = std::min(1.0, t / 0.45) * (t > seconds ? std::exp(-(t - seconds) / 0.25) : 1.0);
    const double vib = 1 + 0.002 * std::sin(2 * kPi * 4.6 * t);
    const double v = std::sin(2 * kPi * hz * vib * t) + 0.28 * std::sin(2 * kPi * 2 * hz * t) + 0.08 * std::sin(2 * kPi * 3 * hz * t);
    b[idx] += level * env * v;
  }
}

void NoiseBurst(Buffer& b, double at, double seconds, double level, double decay, Noise& noise, double smooth) {
  const size_t start = static_cast<size_t>(at * kRate);
  const size_t n = static_cast<size_t>(seconds * kRate);
  double low = 0;
  for (size_t i = 0; i < n && start + i < b.size(); ++i) {
    const double t = i / kRate;
    const double raw = noise.Next();
    // Tracks the slow part of the noise, which is then subtracted to leave the hiss. A larger
    // smooth follows the noise more closely, leaving a thinner, quieter sound.
    low += (raw - low) * smooth;
    b[start + i] += level * std::exp(-t / decay) * std::min(1.0, t / 0.002) * (raw - low);  // high-passed hiss
  }
}

// The outermost faded sample is multiplied by zero, so the sound meets silence without a jump. A
// time of 0 skips that edge, because its loop doesn't run.
void FadeEdges(Buffer& b, double in, double out) {
  const size_t ni = static_cast<size_t>(in * kRate), no = static_cast<size_t>(out * kRate);
  for (size_t i = 0; i < ni && i < b.size(); ++i) b[i] *= static_cast<double>(i) / ni;
  for (size_t i = 0; i < no && i < b.size(); ++i) b[b.size() - 1 - i] *= static_cast<double>(i) / no;
}

std::vector<int16_t> ToPcm(const Buffer& b, double peakDb) {
  // The tiny starting value keeps the division below valid for a silent buffer. With peakDb = -6
  // the loudest sample ends up near 0.501 x 32767, about 16422.
  double peak = 1e-9;
  for (double v : b) peak = std::max(peak, std::abs(v));
  const double gain = std::pow(10.0, peakDb / 20.0) / peak;
  std::vector<int16_t> out(b.size());
  for (size_t i = 0; i < b.size(); ++i)
    out[i] = static_cast<int16_t>(std::clamp(std::lround(b[i] * gain * 32767.0), -32767l, 32767l));
  return out;
}

Buffer Click() {
  Buffer b = Silence(0.09);
  const size_t n = b.size();
  for (size_t i = 0; i < n; ++i) {
    const double t = i / kRate;
    const double hz = 1500 - 700 * std::min(1.0, t / 0.03);
    b[i] = std::exp(-t / 0.011) * std::min(1.0, t / 0.0015) * (std::sin(2 * kPi * hz * t) + 0.3 * std::sin(2 * kPi * 2.4 * hz * t));
  }
  Noise noise;
  NoiseBurst(b, 0, 0.01, 0.25, 0.002, noise, 0.2);
  FadeEdges(b, 0, 0.01);
  return b;
}

// The wheel's pointer flicking past a peg: a short woody knock, dry enough to repeat 20 times a second.
Buffer WheelTick() {
  Buffer b = Silence(0.035);
  Strike(b, 0.0, 1250, 0.8, 0.006, {{1, 1}, {2.7, 0.35}}, 0.0006);
  Noise noise;
  NoiseBurst(b, 0, 0.004, 0.3, 0.0015, noise, 0.3);
  // The strike would ring for 42 ms but the buffer holds 35, so this fade hides the cut.
  FadeEdges(b, 0, 0.008);
  return b;
}

Buffer Correct() {
  Buffer b = Silence(0.95);
  const int notes[] = {84, 88, 91, 96};  // C6 E6 G6 C7
  // Notes start 75 ms apart, and the last is louder and rings longer. Its tail outlasts the
  // buffer, so the fade below is needed to end it smoothly.
  for (int i = 0; i < 4; ++i)
    Strike(b, i * 0.075, NoteHz(notes[i]), i == 3 ? 0.9 : 0.6, i == 3 ? 0.22 : 0.12, {{1, 1}, {2.76, 0.18}, {5.4, 0.06}, {2, 0.12}});
  FadeEdges(b, 0, 0.05);
  return b;
}

Buffer Error() {
  Buffer b = Silence(0.42);
  for (int pulse = 0; pulse < 2; ++pulse) {
    const double at = pulse * 0.19;
    const size_t start = static_cast<size_t>(at * kRate), n = static_cast<size_t>(0.16 * kRate);
    double low = 0;
    for (size_t i = 0; i < n && start + i < b.size(); ++i) {
      const double t = i / kRate;
      const double hz = (pulse ? 110 : 138) * (1 + 0.01 * std::sin(2 * kPi * 30 * t));
      double v = 0;
      for (int h = 1; h <= 9; h += 2) v += std::sin(2 * kPi * hz * h * t) / h;  // soft square: a buzz
      low += (v - low) * 0.18;                                                     // rounded off, not harsh
      // Brings each pulse to zero over its last 30 ms, which is why this sound needs no FadeEdges
      // call.
      const double env = std::min(1.0, t / 0.006) * std::min(1.0, (0.16 - t) / 0.03);
      b[start + i] += 0.8 * env * low;
    }
  }
  return b;
}

Buffer Reward() {
  Buffer b = Silence(0.6);
  // Held for exactly 0.08 seconds, so it ends as the next note begins.
  Strike(b, 0.0, NoteHz(95), 0.6, 0.05, {{1, 1}, {3, 0.25}, {5, 0.1}}, 0.002, false, 0.08);  // B6
  Strike(b, 0.08, NoteHz(100), 0.8, 0.16, {{1, 1}, {3, 0.22}, {5, 0.08}}, 0.002);           // E7
  Strike(b, 0.16, NoteHz(107), 0.22, 0.10, {{1, 1}}, 0.002);
  Strike(b, 0.22, NoteHz(112), 0.16, 0.08, {{1, 1}}, 0.002);
  FadeEdges(b, 0, 0.04);
  return b;
}

Buffer RewardAnim() {
  Buffer b = Silence(0.16);
  Strike(b, 0.0, NoteHz(100), 0.7, 0.035, {{1, 1}, {2.4, 0.3}, {4.1, 0.1}}, 0.001);
  FadeEdges(b, 0, 0.02);
  return b;
}

Buffer StarSparkle() {
  Buffer b = Silence(0.8);
  const int notes[] = {88, 91, 96, 100, 103, 108};
  for (int i = 0; i < 6; ++i) Strike(b, i * 0.045, NoteHz(notes[i]), 0.35 + i * 0.06, 0.09 + i * 0.015, {{1, 1}, {2.01, 0.2}, {3.98, 0.05}}, 0.002);
  Noise noise;
  NoiseBurst(b, 0.02, 0.5, 0.05, 0.15, noise, 0.6);
  FadeEdges(b, 0, 0.08);
  return b;
}

Buffer Fanfare() {
  Buffer b = Silence(1.25);
  const int notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
  for (int i = 0; i < 4; ++i) {
    // The short notes last 10 ms longer than their spacing of 0.12 seconds, which joins them up;
    // the final one is held.
    const double len = i == 3 ? 0.7 : 0.13;
    Strike(b, i * 0.12, NoteHz(notes[i]), 0.5, i == 3 ? 0.5 : 0.2, {{1, 1}, {2, 0.5}, {3, 0.33}, {4, 0.2}, {5, 0.12}}, 0.012, false, len);
  }
  Strike(b, 0.36, NoteHz(76), 0.3, 0.5, {{1, 1}, {2, 0.4}, {3, 0.2}}, 0.02, false, 0.7);
  Strike(b, 0.36, NoteHz(79), 0.3, 0.5, {{1, 1}, {2, 0.4}, {3, 0.2}}, 0.02, false, 0.7);
  Strike(b, 0.36, NoteHz(96), 0.18, 0.35, {{1, 1}, {2.76, 0.1}}, 0.003);
  FadeEdges(b, 0, 0.1);
  return b;
}

// A calm loop: I-vi-IV-V in C, soft pads, a round bass and a plucked arpeggio, at 90 beats
// a minute for 12 bars (32 seconds). Tails wrap to the start so the loop has no seam.
Buffer Music() {
  const double beat = 60.0 / 90.0, bar = 4 * beat;
  const int bars = 12;
  Buffer b = Silence(bars * bar);
  const int roots[] = {48, 45, 41, 43};  // C3 A2 F2 G2
  const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
  const int pattern[8] = {0, 1, 2, 1, 3, 2, 1, 2};  // arpeggio steps through chord tones (3 = octave)
  Noise noise;
  for (int k = 0; k < bars; ++k) {
    // The four chords repeat every four bars, so bars must stay a multiple of 4 for the loop to
    // lead back into the first chord.
    const int c = k % 4;
    const double t0 = k * bar;
    for (int note : chords[c]) Pad(b, t0, bar, NoteHz(note), 0.05);
    Strike(b, t0, NoteHz(roots[c]), 0.22, 0.6, {{1, 1}, {2, 0.25}}, 0.01, true);
    Strike(b, t0 + 2 * beat, NoteHz(roots[c] + 7), 0.14, 0.5, {{1, 1}, {2, 0.2}}, 0.01, true);
    for (int s = 0; s < 8; ++s) {
      // Shifts the pattern by three steps after every four bars, so the three passes differ: they
      // start at pattern positions 0, 3 and 6.
      const int step = pattern[(s + (k / 4) * 3) % 8];
      const int midi = (step == 3 ? chords[c][0] + 12 : chords[c][step]) + 12;
      const double level = (s % 2 ? 0.07 : 0.1) * (k % 4 == 3 && s >= 6 ? 0.7 : 1.0);
      Strike(b, t0 + s * beat / 2, NoteHz(midi), level, 0.28, {{1, 1}, {2, 0.15}, {3, 0.05}}, 0.003, true);
    }
    for (int s = 0; s < 4; ++s) NoiseBurst(b, t0 + s * beat + beat / 2, 0.06, 0.018, 0.02, noise, 0.5);
  }
  // Returned without FadeEdges, since a fade would leave a dip where the loop restarts.
  return b;
}

struct Recipe {
  const char* name;
  Buffer (*make)();
  double peakDb;
};

// The order here is the order of both SoundNames and SynthesiseSounds, so their results match by
// index.
const Recipe kRecipes[] = {
    {"click.wav", Click, -6},
    {"correct.wav", Correct, -3},
    {"error.wav", Error, -8},
    {"reward.wav", Reward, -3},
    {"reward_anim.wav", RewardAnim, -9},
    {"star.wav", StarSparkle, -4},
    {"social_media_reward.wav", Fanfare, -3},
    {"wheel_tick.wav", WheelTick, -10},
    {"music.wav", Music, -6},
};

}  // namespace

std::vector<std::string> SoundNames() {
  std::vector<std::string> names;
  for (const Recipe& r : kRecipes) names.push_back(r.name);
  return names;
}

std::vector<SoundFile> SynthesiseSounds() {
  std::vector<SoundFile> files;
  for (const Recipe& r : kRecipes) files.push_back({r.name, ToPcm(r.make(), r.peakDb)});
  return files;
}

bool WriteWav(const std::string& path, const std::vector<int16_t>& samples, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // Writes the lowest byte first, as WAV requires, whatever the byte order of the machine.
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 255)); };
  auto u16 = [&](uint16_t v) { for (int i = 0; i < 2; ++i) out.put(static_cast<char>((v >> (8 * i)) & 255)); };
  const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own 8 bytes: 36 bytes of remaining header plus the samples.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kSampleRate);
  u32(kSampleRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  for (int16_t s : samples) u16(static_cast<uint16_t>(s));
  // One check is enough, because a failed open or write leaves the stream in a failed state.
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace content
