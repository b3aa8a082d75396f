// Reading and building the command runs of the Epson large-format printers
// in tests: the prologue, the remote commands one by one, and the page setup
// after remote mode.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "support/RecordBytes.h"

namespace kvx::test {

// The bytes before the first remote command.
inline std::string EpsonPrologue() {
  static const char kPreamble[] =
      "\x00\x00\x00\x1b\x01@EJL 1284.4\n@EJL     \n\x1b@\x1b@\x1b(R\x08\x00\x00REMOTE1";
  return std::string(16384, '\x11') + std::string(kPreamble, sizeof kPreamble - 1);
}

// A remote command: letters, 16-bit length, parameters.
inline std::string Remote(const char* letters, const std::string& parameters) {
  std::string out(letters);
  out += static_cast<char>(parameters.size() & 0xFF);
  out += static_cast<char>((parameters.size() >> 8) & 0xFF);
  return out + parameters;
}

inline std::string Remote(const char* letters, std::initializer_list<int> parameters) {
  std::string bytes;
  for (int b : parameters) bytes += static_cast<char>(b);
  return Remote(letters, bytes);
}

struct RemoteCommandBytes {
  std::string letters;
  std::string parameters;
};

// A run split into its parts; error says where it did not parse.
struct EpsonRun {
  std::string prologue;
  std::vector<RemoteCommandBytes> remote;
  std::string pageSetup;  // from ESC 00 00 00 on
  std::string error;

  // The parameters of the commands with these letters, in order.
  std::vector<std::string> All(const std::string& letters) const {
    std::vector<std::string> found;
    for (const auto& command : remote) {
      if (command.letters == letters) found.push_back(command.parameters);
    }
    return found;
  }
  // The parameters of the SN command for a setting code, or "<none>".
  std::string Setting(int code) const {
    for (const auto& command : remote) {
      if (command.letters == "SN" && command.parameters.size() == 3 &&
          static_cast<unsigned char>(command.parameters[1]) == code) {
        return command.parameters.substr(2);
      }
    }
    return "<none>";
  }
  // The letters of the remote commands, with the setting code of each SN
  // ("SN90"), in order.
  std::vector<std::string> Order() const {
    std::vector<std::string> order;
    for (const auto& command : remote) {
      std::string name = command.letters;
      if (name == "SN" && command.parameters.size() == 3) {
        static const char digits[] = "0123456789ABCDEF";
        const auto code = static_cast<unsigned char>(command.parameters[1]);
        name += digits[code >> 4];
        name += digits[code & 0xF];
      }
      order.push_back(name);
    }
    return order;
  }
};

inline EpsonRun ParseEpsonRun(const std::string& bytes) {
  EpsonRun run;
  const std::string prologue = EpsonPrologue();
  if (bytes.compare(0, prologue.size(), prologue) != 0) {
    run.error = "the run does not begin with the prologue";
    return run;
  }
  run.prologue = prologue;
  std::size_t at = prologue.size();
  const std::string exitRemote("\x1b\x00\x00\x00", 4);
  while (at < bytes.size()) {
    if (bytes.compare(at, 4, exitRemote) == 0) {
      run.pageSetup = bytes.substr(at);
      return run;
    }
    if (at + 4 > bytes.size()) break;
    const std::size_t length = static_cast<unsigned char>(bytes[at + 2]) |
                               (static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 3])) << 8);
    if (at + 4 + length > bytes.size()) break;
    run.remote.push_back({bytes.substr(at, 2), bytes.substr(at + 4, length)});
    at += 4 + length;
  }
  run.error = "the run ends inside remote mode at byte " + std::to_string(at);
  return run;
}

// The page setup block as the printers send it.
struct PageSetupBytes {
  int initialiseCount = 1;
  int unitVertical = 2, unitHorizontal = 2, unitBase = 2880;
  bool unidirectional = false;
  int weaveFirst = 1, weaveSecond = 240;
  int dotSize = 17;
  bool inkLayers = false;
  int inkLayersByte = 0;
  std::int32_t top = 0, bottom = 0, width = 0, length = 0;
  int resolutionBase = 2880, resolutionVertical = 2, resolutionHorizontal = 2;

  std::string Bytes() const {
    std::string out("\x1b\x00\x00\x00", 4);
    for (int i = 0; i < initialiseCount; ++i) out += "\x1b@";
    out += std::string("\x1b(G\x01\x00\x01", 6);
    out += std::string("\x1b(U\x05\x00", 5);
    for (int b : {unitVertical, unitVertical, unitHorizontal, unitBase & 0xFF, (unitBase >> 8) & 0xFF}) {
      out += static_cast<char>(b);
    }
    out += unidirectional ? "\x1bU1" : "\x1bU0";
    out += std::string("\x1b(K\x02\x00\x00\x02", 7);
    out += std::string("\x1b(i\x03\x00", 5);
    for (int b : {weaveFirst, weaveSecond, 0}) out += static_cast<char>(b);
    out += std::string("\x1b(e\x02\x00\x00", 6);
    out += static_cast<char>(dotSize);
    if (inkLayers) {
      out += std::string("\x1b(E\x02\x00\x00", 6);
      out += static_cast<char>(inkLayersByte);
    }
    out += std::string("\x1b(c\x08\x00", 5) + Int32(top) + Int32(bottom);
    out += std::string("\x1b(S\x08\x00", 5) + Int32(width) + Int32(length);
    out += std::string("\x1b(D\x04\x00", 5);
    for (int b : {resolutionBase & 0xFF, (resolutionBase >> 8) & 0xFF, resolutionVertical, resolutionHorizontal}) {
      out += static_cast<char>(b);
    }
    return out;
  }
};

}  // namespace kvx::test
