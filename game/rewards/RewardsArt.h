// Our own icon art of the reward screens (SVG bodies on a 100 × 100 box, 'C' is the colour): the
// present, the hint bulb and the neutral pictures of the four kinds of follow page, whose details
// ('D') take the colour of the disc they sit on.
#pragma once

namespace zintora::art {

inline constexpr const char* kPresent =
    "<rect x='12' y='40' width='76' height='50' rx='6' fill='C'/>"
    "<rect x='6' y='28' width='88' height='18' rx='5' fill='C'/>"
    "<rect x='44' y='28' width='12' height='62' fill='#e84848'/>"
    "<path d='M50 28 C38 8 18 14 28 26 Z M50 28 C62 8 82 14 72 26 Z' fill='#e84848'/>";
inline constexpr const char* kBulb =
    "<path d='M50 8 C28 8 18 26 22 42 C25 54 36 60 36 72 H64 C64 60 75 54 78 42 C82 26 72 8 50 8 Z' fill='C'/>"
    "<rect x='36' y='76' width='28' height='8' rx='3' fill='C'/><rect x='40' y='87' width='20' height='7' rx='3' "
    "fill='C'/>";
// Two people: a community page.
inline constexpr const char* kCommunity =
    "<circle cx='36' cy='34' r='14' fill='C'/><path d='M10 84 C10 62 22 54 36 54 C50 54 62 62 62 84 Z' fill='C'/>"
    "<circle cx='68' cy='30' r='11' fill='C'/><path d='M58 50 C62 48 65 47 68 47 C80 47 90 55 90 76 H68' fill='C'/>";
// A camera: a photo page.
inline constexpr const char* kPhotos =
    "<rect x='8' y='26' width='84' height='58' rx='12' fill='C'/><rect x='32' y='16' width='36' height='16' rx='5' "
    "fill='C'/><circle cx='50' cy='55' r='19' fill='D'/><circle cx='50' cy='55' r='11' fill='C'/>";
// A film clapper: short videos.
inline constexpr const char* kShortVideos =
    "<rect x='10' y='40' width='80' height='48' rx='8' fill='C'/>"
    "<path d='M10 24 L86 14 L89 30 L13 40 Z' fill='C'/>"
    "<path d='M30 21 L40 36 M52 18 L62 33 M74 15 L84 30' stroke='D' stroke-width='6'/>";
// A television with its antenna: a video channel.
inline constexpr const char* kChannel =
    "<rect x='8' y='28' width='84' height='58' rx='10' fill='C'/>"
    "<path d='M34 8 L50 26 L66 8' fill='none' stroke='C' stroke-width='6' stroke-linecap='round'/>"
    "<rect x='18' y='38' width='64' height='38' rx='5' fill='D'/>";

}  // namespace zintora::art
