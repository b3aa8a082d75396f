// The progress line of a print on a terminal: bytes sent, rate, sections,
// and the port's status text. Silent when standard error is not a terminal,
// so that scripts see only results and errors.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace kvxspool {

class Progress {
 public:
  explicit Progress(bool enabled);

  bool Enabled() const { return enabled_; }
  void AddBytes(std::uint64_t count);
  void SectionDone();
  void SetStatus(const std::string& text);
  // Prints a message on its own line (the progress line is redrawn after),
  // or hands it to the note sink when one is set.
  void Note(const std::string& text);
  void SetNoteSink(std::function<void(const std::string&)> sink) { noteSink_ = std::move(sink); }
  // Ends the line with the final figures.
  void Finish();

  // Told the figures after each send (sectionEnded false) and at the end of
  // each section (true), for a supervisor that follows the print.
  using Listener = std::function<void(int sections, std::uint64_t bytes, bool sectionEnded)>;
  void SetListener(Listener listener) { listener_ = std::move(listener); }

 private:
  using Clock = std::chrono::steady_clock;
  void Draw(bool force);

  bool enabled_;
  std::uint64_t bytes_ = 0;
  int sections_ = 0;
  std::string status_;
  Clock::time_point start_;
  Clock::time_point lastDraw_;
  bool drawn_ = false;
  Listener listener_;
  std::function<void(const std::string&)> noteSink_;
};

}  // namespace kvxspool
