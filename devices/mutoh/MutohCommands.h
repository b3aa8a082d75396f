// The Mutoh job prologue: BEL, "Mutoh_PM", then parameter commands, each an
// asterisk, two capital letters, comma-separated decimal parameters and a
// semicolon, ending with "*FF;". Both Mutoh printer objects build it here.
//
// Commands are written as escaped command text from the code's templates
// and turned into bytes by preProcess; a text the user typed (the "*FW"
// name) is never part of that text: its bytes are appended as they are, so
// a backslash in it stays a backslash.
//
// Parameters come from stored fields, so the code does its arithmetic in 64
// bits (a stored INT_MAX + 128 is sent as 2147483775, never wraps) and turns
// stored doubles into parameters with WholeNumber or CommandNumber.
#pragma once

#include <kvxspooldata/platform/CString.h>

namespace kvx::mutoh {

// A stored double as a whole parameter: truncated toward zero, NaN as 0,
// values beyond the int range saturated to INT_MIN or INT_MAX.
long long WholeNumber(double value);
// A stored double for a "%f"-style parameter: NaN as 0, values beyond the
// int range (infinities too) clamped to INT_MIN or INT_MAX, so the text is
// always a decimal number of bounded length.
double CommandNumber(double value);

// True when the text can be sent as a command parameter: it holds no ';'
// (which would end the command early) and no control character.
bool IsSendableText(const CStringW& text);

class CommandBuilder {
 public:
  // Starts the prologue: "\007Mutoh_PM", the identification command
  // (empty, or for example "*ID251;") and "*TM1;".
  explicit CommandBuilder(const char* identification);

  // Appends commands filled from a template of the code.
  void Add(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Appends "*<letters><number>,<text>;" with the text's UTF-8 bytes as they
  // are. A text that IsSendableText refuses is not sent: returns false and
  // appends nothing.
  bool AddText(const char* letters, long long number, const CStringW& text);

  // Appends "*FF;" and returns the prologue's bytes.
  CStringA Finish();

 private:
  // Turns the escaped text written so far into bytes.
  void Flush();

  CStringA m_text;   // escaped command text not yet turned into bytes
  CStringA m_bytes;  // the bytes so far
};

}  // namespace kvx::mutoh
