/*
 * Counts bytes and sections, tells an optional listener after each change, and redraws one stderr
 * line in place with a carriage return and clear-line escape. Byte and section updates are
 * throttled. Status changes, notes and Finish force a redraw, and a note first clears the drawn
 * line so that it prints on its own.
 */
#include "Progress.h"

#include <cstdio>

namespace kvxspool {

Progress::Progress(bool enabled) : enabled_(enabled), start_(Clock::now()), lastDraw_(start_) {}

void Progress::AddBytes(std::uint64_t count) {
  bytes_ += count;
  if (listener_) listener_(sections_, bytes_, false);
  Draw(false);
}

void Progress::SectionDone() {
  ++sections_;
  if (listener_) listener_(sections_, bytes_, true);
  Draw(false);
}

void Progress::SetStatus(const std::string& text) {
  status_ = text;
  Draw(true);
}

void Progress::Note(const std::string& text) {
  if (noteSink_) {
    noteSink_(text);
    return;
  }
  if (drawn_) std::fputs("\r\033[K", stderr);
  std::fprintf(stderr, "%s\n", text.c_str());
  drawn_ = false;
  if (enabled_) Draw(true);
}

void Progress::Finish() {
  if (!enabled_) return;
  Draw(true);
  std::fputc('\n', stderr);
  drawn_ = false;
}

void Progress::Draw(bool force) {
  if (!enabled_) return;
  Clock::time_point now = Clock::now();
  // Unforced draws within 200 ms of the last one are dropped, so a stream of small sends does not
  // flood the terminal.
  if (!force && now - lastDraw_ < std::chrono::milliseconds(200)) return;
  lastDraw_ = now;
  double seconds = std::chrono::duration<double>(now - start_).count();
  double mib = static_cast<double>(bytes_) / (1024.0 * 1024.0);
  double rate = seconds > 0 ? mib / seconds : 0;
  std::fprintf(stderr, "\r\033[Ksent %.2f MiB, %.2f MiB/s, %d section%s%s%s", mib, rate, sections_,
               sections_ == 1 ? "" : "s", status_.empty() ? "" : " - ", status_.c_str());
  std::fflush(stderr);
  drawn_ = true;
}

}  // namespace kvxspool
