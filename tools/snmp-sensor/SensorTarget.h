// Where a sensor finds its printer and how it proves who it is: parsed from
// a sensor URI, snmp://[COMMUNITY@]HOST[:PORT], and an optional auth file.
// The community, the user and the passwords are secrets: they are never put
// in a message, a log or an output (Display() shows the URI without them).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace kvxsnmp {

// A sensor URI or auth file that cannot be used; the message names the URI
// (as Display() shows it) or the file, and the fault, never a secret.
class SensorConfigError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

enum class SnmpVersion { V1, V2c, V3 };

struct SensorTarget {
  std::string host;  // a host name or IPv4 address, or an IPv6 address without brackets
  bool ipv6 = false;
  std::uint16_t port = 161;
  SnmpVersion version = SnmpVersion::V2c;
  std::string community = "public";
  bool communityGiven = false;
  // SNMPv3 (from the auth file only).
  std::string user;
  std::string authProtocol;  // "SHA", "SHA-256", "SHA-512" or "MD5"; empty: no authentication
  std::string authPassword;
  std::string privProtocol;  // "AES" or "DES"; empty: no privacy
  std::string privPassword;

  // The URI for messages: snmp://HOST:PORT, a community shown as "***".
  std::string Display() const;
  // The transport address for net-snmp ("udp:HOST:PORT", "udp6:[ADDR]:PORT").
  std::string PeerName() const;
};

// Parses snmp://[COMMUNITY@]HOST[:PORT] (community percent-decoded). The host
// is a name of letters, digits, dots and hyphens, or an IPv6 address in
// brackets, so that nothing in the URI can choose another transport.
SensorTarget ParseSensorUri(const std::string& uri);

// Reads the auth file into target: lines of KEY=VALUE (blank lines and lines
// starting with # ignored) with the keys version (1, 2c or 3), community,
// user, auth_protocol, auth_password, priv_protocol, priv_password. A user
// makes the version 3 unless the file says otherwise.
void ReadAuthFile(const std::string& path, SensorTarget& target);

}  // namespace kvxsnmp
