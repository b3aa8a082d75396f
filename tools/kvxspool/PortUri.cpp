/*
 * Splits a --port text by its prefix into one of three kinds; any other prefix, and any bad part,
 * ends in FailUsage with the reason and the accepted forms.
 */
#include "PortUri.h"

#include "Command.h"

#include <cctype>

namespace kvxspool {

namespace {

// Only 1 to 5 digits reach stoi, so it cannot throw or overflow; 65536 passes the digit test but
// fails the range.
bool IsPortNumber(const std::string& text) {
  if (text.empty() || text.size() > 5) return false;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  int number = std::stoi(text);
  return number >= 1 && number <= 65535;
}

}  // namespace

PortUri PortUri::Parse(const std::string& uri) {
  PortUri port;
  auto fail = [&](const std::string& why) -> PortUri {
    FailUsage("--port " + uri + ": " + why + " (expected file:PATH, tcp://HOST[:PORT] or sim:CONFIG.json)");
  };
  // rfind at position 0 is a prefix test.
  if (uri.rfind("file:", 0) == 0) {
    port.kind = Kind::File;
    port.path = uri.substr(5);
    if (port.path.empty()) return fail("no path");
    return port;
  }
  if (uri.rfind("sim:", 0) == 0) {
    port.kind = Kind::Sim;
    port.path = uri.substr(4);
    if (port.path.empty()) return fail("no config file");
    return port;
  }
  if (uri.rfind("tcp://", 0) == 0) {
    port.kind = Kind::Tcp;
    std::string rest = uri.substr(6);
    while (!rest.empty() && rest.back() == '/') rest.pop_back();
    std::string portText;
    // A bracketed host is everything up to ']': [::1]:9101 gives host ::1 and port 9101.
    if (!rest.empty() && rest[0] == '[') {
      std::size_t close = rest.find(']');
      if (close == std::string::npos) return fail("unclosed [ in the host");
      port.host = rest.substr(1, close - 1);
      std::string after = rest.substr(close + 1);
      if (!after.empty()) {
        if (after[0] != ':') return fail("unexpected text after the host");
        portText = after.substr(1);
        if (portText.empty()) return fail("no port number after ':'");
      }
    } else {
      std::size_t colon = rest.rfind(':');
      // Without brackets, more than one colon is refused, so ::1 cannot be read as host ":" and
      // port 1.
      if (colon != std::string::npos && rest.find(':') != colon) return fail("an IPv6 host must be in brackets");
      port.host = colon == std::string::npos ? rest : rest.substr(0, colon);
      if (colon != std::string::npos) {
        portText = rest.substr(colon + 1);
        if (portText.empty()) return fail("no port number after ':'");
      }
    }
    if (port.host.empty()) return fail("no host");
    if (!portText.empty() && !IsPortNumber(portText)) return fail("bad port number " + portText);
    // With no port given, the service is 9100.
    port.service = portText.empty() ? "9100" : portText;
    return port;
  }
  return fail("unknown kind of port");
}

}  // namespace kvxspool
