// print --msjpk-key-file FILE: the key of the MS JPK printers' handshake,
// read from a file so that it never appears on a command line, in a log or
// in an error message.
#pragma once

#include <string>

namespace kvxspool {

// Reads FILE (44 hexadecimal digits, blanks and line ends around them
// allowed) and makes it the handshake key of this run. Throws ToolError (bad
// usage) naming the file and what is wrong, never its content.
void UseMsJpkKeyFile(const std::string& path);

}  // namespace kvxspool
