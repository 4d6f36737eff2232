// Our own icon art for the settings switches (SVG bodies on a 100 × 100 box, 'C' is the colour).
// The "off" forms cross the picture with a slash outlined in the switch's off colour.
#pragma once

namespace zintora::art {

// The same diagonal is drawn twice, the 20-wide stroke first and the 8-wide one in 'C' over it,
// which leaves a rim of (20 - 8) / 2 = 6 units on each side. Later SVG elements paint over earlier
// ones, so a swap would bury the coloured line, and the slash has to come last in a picture.
#define ZINTORA_SLASH \
  "<path d='M16 16 L84 84' stroke='#a8b0c0' stroke-width='20' stroke-linecap='round'/>" \
  "<path d='M16 16 L84 84' stroke='C' stroke-width='8' stroke-linecap='round'/>"
// With its stroke the body ends at x = 56, so the waves or the cross that follow start clear of it
// at x = 66.
#define ZINTORA_SPEAKER "<path d='M12 38 H30 L54 18 V82 L30 62 H12 Z' fill='C' stroke='C' stroke-width='4' stroke-linejoin='round'/>"
#define ZINTORA_NOTE \
  "<ellipse cx='30' cy='74' rx='14' ry='11' fill='C'/><ellipse cx='72' cy='64' rx='14' ry='11' fill='C'/>" \
  "<path d='M42 74 V24 L84 14 V64' fill='none' stroke='C' stroke-width='8' stroke-linejoin='round'/>" \
  "<path d='M42 34 L84 24' stroke='C' stroke-width='12'/>"
#define ZINTORA_PHONE \
  "<rect x='35' y='14' width='30' height='72' rx='7' fill='none' stroke='C' stroke-width='7'/>" \
  "<circle cx='50' cy='75' r='4' fill='C'/>"

// Adjacent string literals join at compile time, so each picture is one constant and the macros
// can be undefined below.
inline constexpr const char* kSoundOn =
    ZINTORA_SPEAKER
    "<path d='M66 36 Q76 50 66 64' fill='none' stroke='C' stroke-width='7' stroke-linecap='round'/>"
    "<path d='M76 26 Q92 50 76 74' fill='none' stroke='C' stroke-width='7' stroke-linecap='round'/>";
// Sound has its own small cross where the waves were, not the shared slash.
inline constexpr const char* kSoundOff =
    ZINTORA_SPEAKER "<path d='M66 38 L88 62 M88 38 L66 62' stroke='C' stroke-width='8' stroke-linecap='round'/>";
inline constexpr const char* kMusicOn = ZINTORA_NOTE;
inline constexpr const char* kMusicOff = ZINTORA_NOTE ZINTORA_SLASH;
inline constexpr const char* kVibrationOn =
    ZINTORA_PHONE
    "<path d='M22 32 L14 41 L22 50 L14 59 L22 68 M78 32 L86 41 L78 50 L86 59 L78 68' fill='none' stroke='C' "
    "stroke-width='6' stroke-linecap='round' stroke-linejoin='round'/>";
inline constexpr const char* kVibrationOff = ZINTORA_PHONE ZINTORA_SLASH;

#undef ZINTORA_SLASH
#undef ZINTORA_SPEAKER
#undef ZINTORA_NOTE
#undef ZINTORA_PHONE

}  // namespace zintora::art
