/*
 * Writes the recorded entries to a file as a JSON array with one compact entry per line; an open
 * or write failure becomes a job error.
 */
#include "Transcript.h"

#include "Command.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace kvxspool {

void Transcript::Save(const std::string& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) FailJob(path + ": " + std::strerror(errno));
  out << "[";
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    out << (i ? ",\n  " : "\n  ") << entries_[i].dump(-1, ' ', false, Json::error_handler_t::replace);
  }
  // With no entries the file holds only "[]" and a newline.
  out << (entries_.empty() ? "]\n" : "\n]\n");
  out.close();
  if (!out) FailJob(path + ": write error");
}

}  // namespace kvxspool
