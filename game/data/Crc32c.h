// CRC-32C (Castagnoli), the checksum the save files carry beside them. Uses the processor's
// CRC instruction where there is one: a large save is checked on every start.
#pragma once
#include <cstdint>
#include <string_view>

namespace zintora {

// `crc` continues an earlier value, so a text can be checked in pieces.
uint32_t Crc32c(std::string_view bytes, uint32_t crc = 0);

}  // namespace zintora
