// Unguessable names (short-link codes, push tokens, message ids): letters, digits, '-' and '_',
// each carrying six bits from the system's cryptographic random source.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace server {

inline constexpr std::string_view kRandomAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Throws StoreError when the random source fails (it does not on a working Linux).
std::string RandomText(size_t length);

// True when every character of `text` is in the alphabet above.
bool IsRandomAlphabet(std::string_view text);

}  // namespace server
