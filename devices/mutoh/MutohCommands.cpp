/*
 * Implements the Mutoh prologue builder and value conversions. Command text collects in m_text
 * until Flush runs it through preProcess and appends the bytes to m_bytes. AddText flushes first
 * and then appends the user's text directly, so that text never passes through preProcess.
 * WholeNumber and CommandNumber map any double, including NaN, into the int range.
 */
#include "devices/mutoh/MutohCommands.h"

#include <kvxspooldata/services/CommandText.h>

#include <climits>
#include <cmath>
#include <cstdarg>

namespace kvx::mutoh {

long long WholeNumber(double value) {
  if (std::isnan(value)) return 0;
  // Examples: 3e9 gives INT_MAX, -2.7 gives -2, and NaN gives 0.
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<long long>(std::trunc(value));
}

double CommandNumber(double value) {
  if (std::isnan(value)) return 0;
  if (value < static_cast<double>(INT_MIN)) return INT_MIN;
  if (value > static_cast<double>(INT_MAX)) return INT_MAX;
  return value;
}

bool IsSendableText(const CStringW& text) {
  for (wchar_t ch : text.view()) {
    const auto code = static_cast<unsigned long>(ch);
    // Rejects the C0 controls, DEL and the C1 range 0x80 to 0x9F, along with ';'.
    if (ch == L';' || code < 0x20 || (code >= 0x7F && code <= 0x9F)) return false;
  }
  return true;
}

CommandBuilder::CommandBuilder(const char* identification) {
  m_text = "\\007Mutoh_PM";
  m_text += identification;
  m_text += "*TM1;";
}

void CommandBuilder::Add(const char* format, ...) {
  va_list args;
  va_start(args, format);
  m_text.AppendFormatV(format, args);
  va_end(args);
}

bool CommandBuilder::AddText(const char* letters, long long number, const CStringW& text) {
  if (!IsSendableText(text)) return false;
  Add("*%s%lld,", letters, number);
  // The pending template text must become bytes before the raw text is appended, or the two would
  // be out of order.
  Flush();
  m_bytes += CStringA(text);
  m_text += ";";
  return true;
}

CStringA CommandBuilder::Finish() {
  m_text += "*FF;";
  // Without this flush, the "*FF;" trailer would stay in m_text and be lost.
  Flush();
  return m_bytes;
}

void CommandBuilder::Flush() {
  m_bytes += preProcess(m_text);
  m_text.Empty();
}

}  // namespace kvx::mutoh
