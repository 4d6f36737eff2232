#include "game/data/Crc32c.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <nmmintrin.h>
#define ZINTORA_CRC_SSE42 1
#endif

namespace zintora {
namespace {

constexpr uint32_t kPoly = 0x82F63B78u;  // reflected Castagnoli polynomial
// Below this the cost of joining three values outweighs the gain.
constexpr size_t kThreeWayFrom = 4096;

// Slicing by eight: eight tables, eight bytes per step.
constexpr std::array<std::array<uint32_t, 256>, 8> MakeTables() {
  std::array<std::array<uint32_t, 256>, 8> t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ kPoly : c >> 1;
    t[0][i] = c;
  }
  // t[s][i] is the effect of byte i followed by s zero bytes.
  for (uint32_t i = 0; i < 256; ++i)
    for (size_t s = 1; s < 8; ++s) t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
  return t;
}
constexpr auto kTables = MakeTables();

uint32_t Software(const unsigned char* p, size_t n, uint32_t c) {
  while (n >= 8) {
    uint32_t lo, hi;
    std::memcpy(&lo, p, 4);
    std::memcpy(&hi, p + 4, 4);
    if constexpr (std::endian::native == std::endian::big) {
      lo = __builtin_bswap32(lo);
      hi = __builtin_bswap32(hi);
    }
    lo ^= c;
    c = kTables[7][lo & 0xFF] ^ kTables[6][(lo >> 8) & 0xFF] ^ kTables[5][(lo >> 16) & 0xFF] ^ kTables[4][lo >> 24] ^
        kTables[3][hi & 0xFF] ^ kTables[2][(hi >> 8) & 0xFF] ^ kTables[1][(hi >> 16) & 0xFF] ^ kTables[0][hi >> 24];
    p += 8;
    n -= 8;
  }
  while (n--) c = (c >> 8) ^ kTables[0][(c ^ *p++) & 0xFF];
  return c;
}

#ifdef ZINTORA_CRC_SSE42
// The value of two pieces joined from the values of each (as zlib's crc32_combine does it):
// the first piece's value moved past the second's length, a multiplication by x^(8 len) mod P.
constexpr uint32_t MultModP(uint32_t a, uint32_t b) {
  uint32_t product = 0;
  for (uint32_t m = 1u << 31; m != 0; m >>= 1) {
    if (a & m) product ^= b;
    b = (b & 1) ? (b >> 1) ^ kPoly : b >> 1;
  }
  return product;
}
// x^(2^k) mod P.
constexpr auto kPowersOfX = [] {
  std::array<uint32_t, 64> t{};
  uint32_t p = 1u << 30;  // x^1
  for (auto& e : t) {
    e = p;
    p = MultModP(p, p);
  }
  return t;
}();
uint32_t Join(uint32_t first, uint32_t second, uint64_t secondLength) {
  uint32_t shift = 1u << 31;  // x^0
  for (uint64_t n = secondLength * 8, k = 0; n != 0; n >>= 1, ++k)
    if (n & 1) shift = MultModP(kPowersOfX[k & 63], shift);
  return MultModP(shift, first) ^ second;
}

__attribute__((target("sse4.2"))) uint32_t Hardware(const unsigned char* p, size_t n, uint32_t c) {
  uint64_t c64 = c;
  while (n >= 8) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    c64 = _mm_crc32_u64(c64, v);
    p += 8;
    n -= 8;
  }
  c = static_cast<uint32_t>(c64);
  while (n--) c = _mm_crc32_u8(c, *p++);
  return c;
}

// One instruction stream waits on each result before the next step; three independent pieces
// keep the unit busy, and their values are joined at the end.
__attribute__((target("sse4.2"))) uint32_t HardwareThreeWay(const unsigned char* p, size_t n, uint32_t crc) {
  const size_t third = n / 3 / 8 * 8;
  const unsigned char* a = p;
  const unsigned char* b = p + third;
  const unsigned char* c = p + 2 * third;
  uint64_t sa = ~crc, sb = 0xFFFFFFFFu, sc = 0xFFFFFFFFu;
  for (size_t i = 0; i < third; i += 8) {
    uint64_t va, vb, vc;
    std::memcpy(&va, a + i, 8);
    std::memcpy(&vb, b + i, 8);
    std::memcpy(&vc, c + i, 8);
    sa = _mm_crc32_u64(sa, va);
    sb = _mm_crc32_u64(sb, vb);
    sc = _mm_crc32_u64(sc, vc);
  }
  const size_t lastLength = n - 2 * third;
  const uint32_t last = ~Hardware(c + third, lastLength - third, static_cast<uint32_t>(sc));
  const uint32_t joined = Join(~static_cast<uint32_t>(sa), ~static_cast<uint32_t>(sb), third);
  return Join(joined, last, lastLength);
}
const bool kHasSse42 = __builtin_cpu_supports("sse4.2");
#endif

}  // namespace

uint32_t Crc32c(std::string_view bytes, uint32_t crc) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  uint32_t c = ~crc;
#ifdef ZINTORA_CRC_SSE42
  if (kHasSse42) {
    if (bytes.size() >= kThreeWayFrom) return HardwareThreeWay(p, bytes.size(), crc);
    return ~Hardware(p, bytes.size(), c);
  }
#endif
  return ~Software(p, bytes.size(), c);
}

}  // namespace zintora
