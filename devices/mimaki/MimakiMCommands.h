// The Mimaki M-command run of the older models, and what distinguishes the
// models: which commands each sends and which rule decides whether the
// variable-dot bit may be set. The byte helpers are the Q-command ones (a
// parameter is a value's low eight bits; 0xFF keeps the printer's value).
#pragma once

#include <kvxspooldata/devices/mimaki/StrObMimakiMCommand.h>
#include <kvxspooldata/platform/CString.h>

namespace kvx::mimaki {

struct MCommandModel {
  const wchar_t* className;  // "CStrObMimakiJV22", for log lines and the record check
  bool colourModeInMC;       // MC carries the colour mode; otherwise 0
  bool sendsEject;           // ME
  bool sendsDotBit;          // MB
  bool sendsHeaters;         // MK, when the heater group is on
  bool sendsMy;              // MY, when its switch is on
  bool sendsFeedEnd;         // MF
  // Whether the object's resolution, colour mode and quality (0 to 2) allow
  // the variable-dot bit.
  bool (*allowsVariableDot)(const CStrObMimakiMCommand& object);
};

extern const MCommandModel kJV3Model;
extern const MCommandModel kJV22Model;
extern const MCommandModel kJV4Model;

// The run's text with its bytes written as escapes, ready for preProcess.
// Logs a warning when the quality has no pass count.
CStringA MCommandText(const CStrObMimakiMCommand& object, const MCommandModel& model);

}  // namespace kvx::mimaki
