// A test object: its port dialogue waits three seconds, and it asks the host
// for a user message. Its record is only the class name.
#pragma once

#include <kvxspooldata/spooldata/StrOb.h>

class CStrObTest : public CStrObString {
  DECLARE_SERIAL(CStrObTest)

 public:
  CStrObTest() = default;

  // Writes only the class name: no version, no fields.
  void Save(CWriteByteStream* stream) override;
  // Reads nothing.
  void Load(CReadByteStream* stream) override;

  int NeedsPortCommunication() override { return 1; }
  // Sleeps 3000 ms through the host's clock and returns 1. It does not use
  // the port, so it does not need one.
  int DoPortCommunication(IPort* port, CAbortable* abort) override;
  // text := "---Jetzt wird 3 Sekunden gewartet---", value := 0; returns 1.
  int NeedsUserMessage(CStringW& text, int& value) override;
  void GenRawData() override;
};
