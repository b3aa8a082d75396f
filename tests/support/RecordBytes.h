// Saving and loading stream objects in memory, and building expected bytes.
#pragma once

#include <kvxspooldata/spooldata/ByteStream.h>
#include <kvxspooldata/spooldata/StrOb.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

namespace kvx::test {

// The record the object's Save writes.
inline std::string SaveToBytes(CStrOb& object) {
  CWriteStringStream stream;
  object.Save(&stream);
  return stream.Data().str();
}

// Loads object from a record as Save writes it: the class name is consumed
// first, as the sequence reader does, then Load reads the rest.
inline void LoadFromBytes(CStrOb& object, const std::string& record) {
  CStringA bytes(record);
  CReadMemoryStream stream(bytes);
  CStringA className;
  CStrOb::ReadString(&stream, className);
  object.Load(&stream);
}

// The raw printer data the object generates (GetReadByteStream).
inline std::string RawBytes(CStrOb& object) {
  CReadByteStream* raw = nullptr;
  object.GetReadByteStream(raw);
  if (raw == nullptr) return std::string();
  std::string bytes(raw->GetSize(), '\0');
  raw->ReadBytes(bytes.data(), static_cast<unsigned>(bytes.size()));
  return bytes;
}

// Little-endian building blocks of a record.
inline std::string Int32(std::int32_t value) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

inline std::string Text(const std::string& utf8) { return Int32(static_cast<std::int32_t>(utf8.size())) + utf8; }

// A double as stored: its eight bytes as the (little-endian) test host holds
// them, as the file format has them.
inline std::string Double(double value) {
  std::string bytes(sizeof value, '\0');
  std::memcpy(bytes.data(), &value, sizeof value);
  return bytes;
}

// Command letters followed by parameter bytes.
inline std::string Command(const char* letters, std::initializer_list<int> bytes) {
  std::string out(letters);
  for (int b : bytes) out += static_cast<char>(b);
  return out;
}

// Loads a record of object's class whose stored version is storedVersion,
// above the object's RecordVersion(), followed by zero bytes. Returns "" when
// Load rejects it with the message that names function ("CStrObX::Load"),
// the version the class knows and the one stored; else what happened.
inline std::string NewerVersionProblem(CStrOb& object, int storedVersion, const wchar_t* function) {
  const std::string className = object.GetRuntimeClass()->m_lpszClassName;
  try {
    LoadFromBytes(object, Text(className) + Int32(storedVersion) + std::string(64, '\0'));
  } catch (const CStringW& message) {
    CStringW expected;
    expected.Format(L"%s#", function);
    CStringW versions;
    versions.Format(L"expected version is %d; actual is %d", object.RecordVersion(), storedVersion);
    if (message.Find(expected) == -1 || message.Find(versions) == -1) {
      return className + ": the message \"" + WideToUtf8(message.view()) + "\" lacks \"" +
             WideToUtf8(expected.view()) + "\" or \"" + WideToUtf8(versions.view()) + "\"";
    }
    return std::string();
  }
  return className + " loaded version " + std::to_string(storedVersion);
}

inline std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char b : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[b >> 4];
    out += digits[b & 0xF];
  }
  return out;
}

}  // namespace kvx::test
