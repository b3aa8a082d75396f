// The RIP's string exception: the error object that stream reading, sequence
// reading and the buffer's stream calls throw, and that the host catches.
#pragma once

#include <kvxspooldata/platform/CString.h>

#include <exception>
#include <string>

class CFileException;

class CStringException : public std::exception {
 public:
  explicit CStringException(const CStringW& message);
  const CStringW& GetMessage() const { return message_; }
  const char* what() const noexcept override { return utf8_.c_str(); }

 private:
  CStringW message_;
  std::string utf8_;
};

// The location text that such messages carry: "<file>(<line>)".
CStringW CodeLineInfo(int line, const wchar_t* file);

// A file error's readable text.
CStringW GetFileExceptionMessageString(const CFileException* error);

[[noreturn]] void ThrowStringException(const CStringW& message);
// Throws the file error's text followed by " in " and the location.
[[noreturn]] void ThrowStringException(const CFileException* error, int line, const wchar_t* file);
