// The key of the MS JPK printers' challenge-response handshake: 22 bytes that
// follow the printer's 32-byte challenge into the MD5 digest the printer
// expects. It is a setting of the host, defaulting to the key the printers
// are delivered with; a site whose printers were given another key sets it
// here before output. The key is a secret: the library never logs or shows
// it, and a host should read it from a protected file, not a command line.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kvx::msjpk {

inline constexpr std::size_t kHandshakeKeySize = 22;
using HandshakeKey = std::array<std::uint8_t, kHandshakeKeySize>;

// The key the printers are delivered with.
HandshakeKey DefaultHandshakeKey();

// The key in use (the default until SetHandshakeKey). Thread-safe.
HandshakeKey CurrentHandshakeKey();
void SetHandshakeKey(const HandshakeKey& key);

}  // namespace kvx::msjpk
