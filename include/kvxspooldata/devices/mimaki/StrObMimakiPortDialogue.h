// The Mimaki printers that answer on their port (JV300, TS300P, UCJV300,
// UJV100). The job stores a ready command template and a few numbers; at
// output the object fills the template, sends it straight to the open port
// and, for a job rastered for layered printing, first asks the printer for
// its layer row shift and stops the job when it differs from the one used
// during rastering. The four classes share this one implementation; their
// records and the parts of the dialogue each one has are a table of data
// (devices/mimaki/MimakiPortDialogueClasses.h).
//
// Port dialogue (DoPortCommunication):
//  1. No port, or an aborted job: 0, nothing sent. With m_bFormat set, a
//     template that is not made of at most nine integer conversions (no %n,
//     '*' or positional arguments) is refused: an error is logged, nothing
//     is sent, 0.
//  2. m_strPortParameter, when not empty, goes to SetPortParameters with
//     m_nPortParameter and is committed.
//  3. m_nSleepSeconds above 0: the object waits that long on the host clock
//     in steps of at most 50 ms; an abort ends the wait with 0, nothing sent.
//  4. Copies C = GetNumCopies(), counted as 1 when it is 0 or when
//     m_bMultiplyByCopies is 0.
//  5. With m_bFormat the template is filled with nine values: 8 (the count
//     byte of the eight that follow), the four bytes of m_nValue1 x C (as
//     its low 32 bits, never overflowing) and the four bytes of m_nValue2,
//     each lowest byte first. Without it the template is sent as it stands.
//  6. The text's escapes become bytes, which are written once; the result is
//     bit 0 of the write's result. Classes with the size check log a short
//     write (the result stays the port's); classes with a trailer write it
//     too and the result is the logical and of both writes.
//
// Status dialogue (DoStatusSensorCommunication, classes with the row-shift
// check): with a row-shift request stored, the object waits (50 ms steps,
// no time limit, abort ends it with 0) until the sensor reports the printer
// ready (without a sensor it logs that and does not wait), asks the printer
// with Query and compares the 16-bit little-endian number in reply bytes 4
// and 5 (0 for a reply of at most 5 bytes) with m_nRowShift: a difference
// stops the job (0). A reply of another size than m_nRowShiftReplyLength,
// or a stored length above 65536 (never asked for), is logged as a failed
// retrieval and the job goes on. Then it runs the port dialogue.
#pragma once

#include <kvxspooldata/spooldata/StrOb.h>

#include <cstdint>
#include <vector>

namespace kvx::mimaki {
struct PortDialogueClass;
}

class CStrObMimakiPortDialogue : public CStrObString {
  DECLARE_DYNAMIC(CStrObMimakiPortDialogue)

 public:
  void Save(CWriteByteStream* stream) override;
  // Reads the fields the stored version has; the others keep their defaults.
  // Rejects a stored version above the class's (InvalidSpoolFileKillJob).
  void Load(CReadByteStream* stream) override;
  // Classes with the row-shift check: the port dialogue when no row-shift
  // request is stored, else the status dialogue (which runs the port
  // dialogue itself). Classes without it: always the port dialogue.
  int NeedsPortCommunication() override;
  int DoPortCommunication(IPort* port, CAbortable* abort) override;
  int NeedsStatusCommunication() override;
  int GetStatusMonitorDefaultID() override;
  int DoStatusSensorCommunication(IStatusSensor* sensor, IPort* port, CAbortable* abort) override;
  // Why the last dialogue stopped the job (a refused template, a differing
  // row shift); empty otherwise.
  CStringW GetAbortReason() override { return m_strAbortReason; }
  // Produces no data: everything goes out in the dialogues.
  void GenRawData() override;

  int RecordVersion() const override;
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  // The record fields (each class persists the ones its table names).
  CStringA m_strCommand;                        // command template with backslash escapes
  int m_nValue1 = 0;                            // first 32-bit number of the template
  int m_nValue2 = 0;                            // second 32-bit number of the template
  int m_bMultiplyByCopies = 0;                  // m_nValue1 is multiplied by the copies
  int m_nSleepSeconds = 0;                      // wait before sending
  int m_bFormat = 1;                            // fill the template; 0: send it unchanged
  CStringW m_strPortParameter;                  // handed to the port when not empty
  int m_nPortParameter = 0;                     // the number handed with it
  std::vector<std::uint8_t> m_vecRowShiftRequest;  // asks the printer for its row shift
  unsigned int m_nRowShiftReplyLength = 0;      // expected reply length in bytes
  int m_nRowShift = 0;                          // the row shift rastering used
  std::vector<std::uint8_t> m_vecTrailer;       // bytes sent after the command

 protected:
  explicit CStrObMimakiPortDialogue(const kvx::mimaki::PortDialogueClass& dialogueClass)
      : class_(&dialogueClass) {}

 private:
  // "<class name>::<operation>", for log messages.
  CStringW FunctionName(const wchar_t* operation) const;
  // The readiness wait, the query and the comparison; false stops the job.
  bool RowShiftMatches(IStatusSensor* sensor, IPort* port, CAbortable* abort);

  const kvx::mimaki::PortDialogueClass* class_;
  CStringW m_strAbortReason;
};
