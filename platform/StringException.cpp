// The RIP's string exception and the texts it is built from.
#include <kvxspooldata/platform/File.h>
#include <kvxspooldata/platform/StringException.h>

CStringException::CStringException(const CStringW& message)
    : message_(message), utf8_(kvx::WideToUtf8(message.view())) {}

CStringW CodeLineInfo(int line, const wchar_t* file) {
  CStringW text;
  text.Format(L"%s(%d)", file ? file : L"", line);
  return text;
}

CStringW GetFileExceptionMessageString(const CFileException* error) {
  return error ? error->GetErrorMessage() : CStringW();
}

void ThrowStringException(const CStringW& message) { throw CStringException(message); }

void ThrowStringException(const CFileException* error, int line, const wchar_t* file) {
  // The text reads as the file error's message, then " in ", then "file(line)". A null error
  // leaves only " in file(line)".
  throw CStringException(GetFileExceptionMessageString(error) + L" in " + CodeLineInfo(line, file));
}
