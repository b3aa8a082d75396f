// The port a print goes to: file:PATH, tcp://HOST[:PORT] (PORT 9100 when
// left out; an IPv6 host in brackets) or sim:CONFIG.json.
#pragma once

#include <string>

namespace kvxspool {

struct PortUri {
  enum class Kind { File, Tcp, Sim };
  Kind kind = Kind::File;
  std::string path;     // file and sim
  std::string host;     // tcp
  std::string service;  // tcp: the port number

  // Throws ToolError (bad usage) for anything else.
  static PortUri Parse(const std::string& uri);
};

}  // namespace kvxspool
