/*
 * Turns a sensor URI and an optional KEY=VALUE auth file into a SensorTarget. ParseSensorUri fills
 * the host, the port and a percent-decoded community. ReadAuthFile writes into a target that is
 * already filled, so its version, community and SNMPv3 settings overwrite what the URI gave. It
 * then fills SNMPv3 defaults and checks that the SNMPv3 fields agree. Display and PeerName rebuild
 * text from the parsed fields: the first hides the community, the second is in the transport form
 * net-snmp takes.
 */
#include "SensorTarget.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace kvxsnmp {

namespace {

constexpr char kScheme[] = "snmp://";
// A community, user or password longer than this is refused: net-snmp and
// the printers accept far less.
constexpr std::size_t kMaxSecretLength = 256;
// An auth file is a few short lines.
constexpr std::streamsize kMaxAuthFileBytes = 64 * 1024;

// The value of one hex digit in either case, or -1 for any other character, which PercentDecode
// takes as a bad escape.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Copies text into out, turning each %XY into the byte XY, so "a%40b" gives "a@b". Returns false
// when a % lacks two hex digits after it, as in "a%4" or "a%zz". out is cleared first and holds a
// partial result after a failure.
bool PercentDecode(const std::string& text, std::string* out) {
  out->clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out->push_back(text[i]);
      continue;
    }
    // Both i+1 and i+2 must be in range: for "%41", i is 0 and the size is 3, so 2 < 3 passes.
    if (i + 2 >= text.size()) return false;
    int high = HexDigit(text[i + 1]);
    int low = HexDigit(text[i + 2]);
    if (high < 0 || low < 0) return false;
    out->push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return true;
}

bool IsHostName(const std::string& host) {
  // 253 is the longest text form of a DNS name, and a name may not start with '-' or '.'.
  if (host.empty() || host.size() > 253 || host.front() == '-' || host.front() == '.') return false;
  for (char c : host) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
  }
  return true;
}

bool IsIpv6Text(const std::string& host) {
  // Checks only the shape: hex digits, colons and dots (for an IPv4 tail), at most 45 characters
  // and at least one colon. The groups themselves are not checked.
  if (host.empty() || host.size() > 45) return false;
  for (char c : host) {
    if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
  }
  return host.find(':') != std::string::npos;
}

// Strips spaces, tabs and carriage returns from both ends, so lines from a file with CRLF endings
// compare as expected. An all-blank text gives an empty string.
std::string Trim(const std::string& text) {
  std::size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return std::string();
  std::size_t end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

}  // namespace

std::string SensorTarget::Display() const {
  std::string text = kScheme;
  if (communityGiven) text += "***@";
  text += ipv6 ? "[" + host + "]" : host;
  return text + ":" + std::to_string(port);
}

std::string SensorTarget::PeerName() const {
  // For example, fe80::1 gives "udp6:[fe80::1]:161", and printer.local with port 1610 gives
  // "udp:printer.local:1610".
  return ipv6 ? "udp6:[" + host + "]:" + std::to_string(port) : "udp:" + host + ":" + std::to_string(port);
}

SensorTarget ParseSensorUri(const std::string& uri) {
  // The URI may hold a community: messages show the scheme and the fault only.
  auto fail = [](const std::string& fault) -> SensorConfigError {
    return SensorConfigError("sensor URI: " + fault + " (expected snmp://[COMMUNITY@]HOST[:PORT])");
  };
  // Compares the 7 scheme characters (sizeof minus the NUL). A URI shorter than the scheme
  // compares unequal and is refused.
  if (uri.compare(0, sizeof kScheme - 1, kScheme) != 0) throw fail("not an snmp:// URI");
  std::string rest = uri.substr(sizeof kScheme - 1);
  if (!rest.empty() && rest.back() == '/') rest.pop_back();
  SensorTarget target;
  std::size_t at = rest.rfind('@');
  if (at != std::string::npos) {
    if (!PercentDecode(rest.substr(0, at), &target.community)) throw fail("bad %-escape in the community");
    if (target.community.empty()) throw fail("empty community");
    if (target.community.size() > kMaxSecretLength) throw fail("community too long");
    target.communityGiven = true;
    rest = rest.substr(at + 1);
  }
  std::string portText;
  if (!rest.empty() && rest.front() == '[') {
    std::size_t close = rest.find(']');
    if (close == std::string::npos) throw fail("unclosed [ in the host");
    // The host is stored without brackets; ipv6 tells Display and PeerName to put them back.
    target.host = rest.substr(1, close - 1);
    target.ipv6 = true;
    if (!IsIpv6Text(target.host)) throw fail("not an IPv6 address in brackets");
    std::string after = rest.substr(close + 1);
    if (!after.empty()) {
      // Only ":PORT" may follow the ']': "[::1]:162" gives port 162, while "[::1]x" is refused.
      if (after.front() != ':') throw fail("unexpected text after the host");
      portText = after.substr(1);
      if (portText.empty()) throw fail("empty port");
    }
  } else {
    // The first colon splits the host from the port. An unbracketed IPv6 address therefore leaves
    // colons in portText and fails the digit check below.
    std::size_t colon = rest.find(':');
    target.host = rest.substr(0, colon);
    if (colon != std::string::npos) {
      portText = rest.substr(colon + 1);
      if (portText.empty()) throw fail("empty port");
    }
    if (!IsHostName(target.host)) throw fail("the host must be a name or address of letters, digits, dots and hyphens");
  }
  if (!portText.empty()) {
    // Five digits at most keeps stoul far from overflow. "99999" passes this check and "0" is
    // refused only by the range check. Without a port, the default 161 stays.
    if (portText.size() > 5 || portText.find_first_not_of("0123456789") != std::string::npos) {
      throw fail("the port must be a number from 1 to 65535");
    }
    unsigned long port = std::stoul(portText);
    if (port < 1 || port > 65535) throw fail("the port must be a number from 1 to 65535");
    target.port = static_cast<std::uint16_t>(port);
  }
  return target;
}

void ReadAuthFile(const std::string& path, SensorTarget& target) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw SensorConfigError(path + ": cannot read the sensor's auth file");
  // Reads one byte past the limit: a gcount of 65537 shows that the file is too large without
  // reading the rest of it.
  std::string text(static_cast<std::size_t>(kMaxAuthFileBytes) + 1, '\0');
  file.read(text.data(), kMaxAuthFileBytes + 1);
  text.resize(static_cast<std::size_t>(file.gcount()));
  if (text.size() > static_cast<std::size_t>(kMaxAuthFileBytes)) {
    throw SensorConfigError(path + ": the auth file is larger than 64 KiB");
  }
  std::istringstream lines(text);
  std::string line;
  // Counts every line, including blanks and comments, so messages give the line numbers as they
  // are in the file.
  int number = 0;
  bool versionGiven = false;
  while (std::getline(lines, line)) {
    ++number;
    std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == '#') continue;
    std::string where = path + ":" + std::to_string(number) + ": ";
    // Splits at the first '=', so a password may itself contain '='. "user = ops" gives the key
    // "user" and the value "ops". A key that comes again later overwrites the earlier value.
    std::size_t equals = trimmed.find('=');
    if (equals == std::string::npos) throw SensorConfigError(where + "expected KEY=VALUE");
    std::string key = Trim(trimmed.substr(0, equals));
    std::string value = Trim(trimmed.substr(equals + 1));
    // The value may be a secret: no message repeats it.
    if (value.size() > kMaxSecretLength) throw SensorConfigError(where + key + ": value too long");
    if (key == "version") {
      if (value == "1") {
        target.version = SnmpVersion::V1;
      } else if (value == "2c") {
        target.version = SnmpVersion::V2c;
      } else if (value == "3") {
        target.version = SnmpVersion::V3;
      } else {
        throw SensorConfigError(where + "version: expected 1, 2c or 3");
      }
      versionGiven = true;
    } else if (key == "community") {
      if (value.empty()) throw SensorConfigError(where + "community: empty");
      // Replaces any community from the URI. communityGiven stays as it was, so Display shows no
      // "***@" for a community from the file.
      target.community = value;
    } else if (key == "user") {
      target.user = value;
    } else if (key == "auth_protocol") {
      if (value != "SHA" && value != "SHA-256" && value != "SHA-512" && value != "MD5") {
        throw SensorConfigError(where + "auth_protocol: expected SHA, SHA-256, SHA-512 or MD5");
      }
      target.authProtocol = value;
    } else if (key == "auth_password") {
      target.authPassword = value;
    } else if (key == "priv_protocol") {
      if (value != "AES" && value != "DES") throw SensorConfigError(where + "priv_protocol: expected AES or DES");
      target.privProtocol = value;
    } else if (key == "priv_password") {
      target.privPassword = value;
    } else {
      throw SensorConfigError(where + key + ": unknown key (version, community, user, auth_protocol, "
                              "auth_password, priv_protocol, priv_password)");
    }
  }
  // A user with no version line switches to SNMPv3. An explicit "version=1" or "2c" leaves the
  // user unused and skips every check below.
  if (!target.user.empty() && !versionGiven) target.version = SnmpVersion::V3;
  if (target.version != SnmpVersion::V3) return;
  if (target.user.empty()) throw SensorConfigError(path + ": version 3 needs a user");
  if (!target.authPassword.empty() && target.authProtocol.empty()) target.authProtocol = "SHA";
  if (!target.privPassword.empty() && target.privProtocol.empty()) target.privProtocol = "AES";
  // An auth protocol with no password fails here too, since the password's length is 0. With no
  // auth protocol at all, SNMPv3 runs without authentication.
  if (!target.authProtocol.empty() && target.authPassword.size() < 8) {
    throw SensorConfigError(path + ": auth_password: SNMPv3 passwords have at least 8 characters");
  }
  if (!target.privProtocol.empty()) {
    // A priv_protocol given without any auth_protocol or auth_password is refused here.
    if (target.authProtocol.empty()) throw SensorConfigError(path + ": privacy needs authentication (auth_password)");
    if (target.privPassword.size() < 8) {
      throw SensorConfigError(path + ": priv_password: SNMPv3 passwords have at least 8 characters");
    }
  }
}

}  // namespace kvxsnmp
