/*
 * Drives one fuzz input through a registered stream-object class: the first byte chooses the
 * class, the rest goes to Load, and a loaded object is queried, asked for its raw printer data,
 * dumped, then saved, reloaded into a fresh object and saved again so the two saves can be
 * compared. RecordInput turns an existing object back into such an input, RecordFindings names
 * inputs kept as seeds, and FillFields sets every dumped field to a non-default value through
 * SetField. Make and Saved are the shared helpers for creating an object from its runtime class
 * and capturing what Save writes.
 */
#include "support/RecordExercise.h"

#include <kvxspooldata/devices/roland/StrObRoland01.h>
#include <kvxspooldata/platform/InvalidArgException.h>
#include <kvxspooldata/platform/StringException.h>
#include <kvxspooldata/spooldata/ByteStream.h>
#include <kvxspooldata/spooldata/Record.h>
#include <kvxspooldata/spooldata/StrOb.h>
#include <kvxspooldata/spooldata/StreamObjectClasses.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <variant>
#include <vector>

namespace kvx::hardening {

namespace {

// Takes ownership of what CreateObject returns; a null return gives an empty pointer, which
// ExerciseRecord reports by class name.
std::unique_ptr<CStrOb> Make(CRuntimeClass* runtimeClass) {
  return std::unique_ptr<CStrOb>(static_cast<CStrOb*>(runtimeClass->CreateObject()));
}

// The complete record Save writes, class name included, as bytes that two saves can be compared
// on.
CStringA Saved(CStrOb& object) {
  CWriteStringStream out;
  object.Save(&out);
  return out.Data();
}

}  // namespace

std::string ExerciseRecord(const std::uint8_t* data, std::size_t size, bool* loaded) {
  // Cleared first so that every early return, such as empty input or a failed Load, reports that
  // nothing loaded.
  if (loaded) *loaded = false;
  EnsureStreamObjectClassesLinked();
  const auto& classes = StreamObjectClasses();
  if (size == 0 || classes.empty()) return "";
  // The modulo maps any first byte onto a class: with 40 registered classes, a first byte of 42
  // picks index 2.
  CRuntimeClass* runtimeClass = classes[data[0] % classes.size()];
  const std::string name = runtimeClass->m_lpszClassName;
  std::unique_ptr<CStrOb> object = Make(runtimeClass);
  if (!object) return name + ": CreateObject returned null";

  // The record starts after the selector byte and carries no class name, so Load begins at what
  // follows the name in a saved record.
  CReadMemoryStream record(data + 1, size - 1);
  try {
    object->Load(&record);
  } catch (const CStringException&) {
    return "";  // a damaged record, or a CStrObByteStream outside a spool file
  } catch (const CStringW&) {
    return "";  // a layout version newer than the class
  }
  if (loaded) *loaded = true;

  // The results are discarded; these queries only have to run on whatever state the record loaded.
  object->NeedsPortCommunication();
  object->NeedsStatusCommunication();
  object->GetStatusMonitorDefaultID();
  CStringW text;
  int value = 0;
  object->NeedsUserMessage(text, value);
  CReadByteStream* raw = nullptr;
  try {
    object->GetReadByteStream(raw);
  } catch (const CInvalidArgException&) {
    raw = nullptr;  // settings that index outside a list the record holds
  }
  if (raw) {
    std::vector<std::uint8_t> bytes(raw->GetSize());
    // The buffer is sized from GetSize, so a larger return than that size is reported as a
    // finding.
    if (raw->ReadBytes(bytes.data(), static_cast<unsigned int>(bytes.size())) > bytes.size()) {
      return name + ": the raw data stream delivered more than its size";
    }
  }
  // The dump's result is unused here; DumpFields runs on every loaded object.
  DumpFields(*object);

  // What an object saves, it loads again unchanged.
  const CStringA saved = Saved(*object);
  // The class name is consumed first, as the sequence reader does, before the rest is loaded into
  // a fresh object.
  CReadMemoryStream again(saved);
  CStringA className;
  CStrOb::ReadString(&again, className);
  if (className != runtimeClass->m_lpszClassName) return name + ": the saved record does not start with the class name";
  std::unique_ptr<CStrOb> copy = Make(runtimeClass);
  try {
    copy->Load(&again);
  } catch (const CStringException& error) {
    return name + ": a saved record does not load: " + error.what();
  } catch (const CStringW& message) {
    return name + ": a saved record does not load: " + WideToUtf8(message.view());
  }
  // Comparing a second save rather than single fields catches any value that Load and Save handle
  // differently.
  if (Saved(*copy) != saved) return name + ": a saved record loads to a different object";
  return "";
}

std::string RecordInput(std::size_t classIndex, CStrOb& object) {
  // The saved record begins with the class name as a 4-byte length and its bytes; skip covers both
  // and is clamped to the record size, so a record shorter than its stated name yields only the
  // selector byte.
  const std::string record = Saved(object).str();
  std::uint32_t nameLength = 0;
  if (record.size() >= 4) std::memcpy(&nameLength, record.data(), 4);
  const std::size_t skip = std::min<std::size_t>(record.size(), 4 + static_cast<std::size_t>(nameLength));
  // Only the low byte of classIndex is kept; ExerciseRecord takes the selector modulo the class
  // count.
  std::string input(1, static_cast<char>(classIndex));
  input.append(record, skip, std::string::npos);
  return input;
}

std::vector<RecordFinding> RecordFindings() {
  std::vector<RecordFinding> findings;
  const auto& classes = kvx::StreamObjectClasses();
  // The finding is produced only when CStrObRoland01 is registered, and its selector is that
  // class's position in the list.
  const auto roland = std::find(classes.begin(), classes.end(), RUNTIME_CLASS(CStrObRoland01));
  if (roland != classes.end()) {
    // A PJL template whose width asks for gigabytes of blanks.
    CStrObRoland01 object;
    object.m_strPJLTemplate = "%8888888888888888888888888s";
    findings.push_back({"CStrObRoland01-huge-width",
                        RecordInput(static_cast<std::size_t>(roland - classes.begin()), object)});
  }
  return findings;
}

void FillFields(CStrOb& object) {
  // Each field is a copy from the dump, changed and written back by name; SetField's error text is
  // ignored, so a field that refuses the value is not reported.
  for (FieldValue field : DumpFields(object)) {
    switch (field.type) {
      case FieldType::Byte:
      case FieldType::Int:
      case FieldType::UInt:
        field.value = std::int64_t{1};
        break;
      case FieldType::Double:
        field.value = 1.5;
        break;
      case FieldType::StringA:
      case FieldType::StringW:
        field.value = std::string("seed");
        break;
      case FieldType::Block:
      case FieldType::HexBytes: {
        // A byte field keeps its dumped length so a fixed-size block stays that size; an empty one
        // becomes three bytes, giving 1, 2, 3.
        auto bytes = std::get<std::vector<std::uint8_t>>(field.value);
        if (bytes.empty()) bytes.assign(3, 0);
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i + 1);
        field.value = bytes;
        break;
      }
      case FieldType::PointLists:
        field.value = PointLists{{{1.5, 2.5}, {3.5, 4.5}}, {{5.5, 6.5}}};
        break;
    }
    std::string ignored;
    SetField(object, field.name, field, &ignored);
  }
}

}  // namespace kvx::hardening
