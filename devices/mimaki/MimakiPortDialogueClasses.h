// What sets the Mimaki port-dialogue classes apart: their records and the
// parts of the dialogue each one has. One row per class, in
// MimakiPortDialogueClasses.cpp.
#pragma once

#include <span>

namespace kvx::mimaki {

// The persisted fields of a port-dialogue object.
enum class PortDialogueField {
  Command,
  Value1,
  Value2,
  MultiplyByCopies,
  SleepSeconds,
  Format,
  PortParameter,
  PortParameterValue,
  RowShiftRequest,
  RowShiftReplyLength,
  RowShift,
  Trailer,
};

// A field in record order and the layout version that added it.
struct PortDialogueRecordEntry {
  PortDialogueField field;
  int since;
};

struct PortDialogueClass {
  int version;                                    // the class's layout version
  std::span<const PortDialogueRecordEntry> record;  // the fields in record order
  bool rowShiftCheck;                             // status dialogue with the row-shift check
  bool trailer;                                   // m_vecTrailer is sent after the command
  bool sizeCheck;                                 // a short write is logged
  int statusMonitorDefaultId;
};

extern const PortDialogueClass kJV300Dialogue;
extern const PortDialogueClass kTS300PDialogue;
extern const PortDialogueClass kUCJV300Dialogue;
extern const PortDialogueClass kUJV100Dialogue;

}  // namespace kvx::mimaki
