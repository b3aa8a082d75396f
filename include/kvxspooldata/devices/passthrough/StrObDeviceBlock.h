// The shared implementation of the objects that hand a maker's parameter
// block to the port: the pass-through objects, which forward the block as it
// is stored, and the parameter-block printers, several of which first scale
// a count in the block to the job's copies. Each class gives one row of the
// table below (layout version, port call, device kind, sent bytes, copy and
// abort handling) and its record description; what a row cannot say is a
// small override of one of the steps of DoPortCommunication.
//
// No process address is ever read from a record or handed to a port: where a
// maker's layout has a pointer, the record and every block sent hold zeros.
#pragma once

#include <kvxspooldata/spooldata/StrOb.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kvx {

// The "since" of fields that every stored version has: a record of version 0
// has the layout of version 1 unless a field is added in version 1 itself.
inline constexpr int kEveryVersion = 0;

// The port class that forwards a maker's block to the maker's driver.
inline constexpr wchar_t kUniversalPortClass[] = L"OVUniversalPort";

// True when the port's class name is exactly the universal port's
// (case-sensitive); a port that gives no name is another port.
bool IsUniversalPort(IPort& port);

// One row of the family's table.
struct DeviceBlockRow {
  enum class Call {
    kSendDeviceBlock,  // the universal port's SendDeviceBlock
    kWrite,            // the raw bytes through Write
    kByPortClass,      // SendDeviceBlock on the universal port, Write on any other
  };
  enum class Copies {
    kIgnored,  // the port's copy count is not asked
    kAsked,    // asked, and not used
    kScaled,   // asked; ApplyCopies scales the block (0, or a copy flag of 0, counts as 1)
  };
  enum class Abort {
    kIgnored,        // the abort object is not asked
    kStopsFirst,     // an aborted job returns 0 before the port is asked anything
    kReportedAfter,  // asked first; the block is sent all the same, then an aborted job returns 0
  };
  enum class TooNew {
    kKillJob,    // InvalidSpoolFileKillJob
    kThrowLine,  // logs "***<function>: throw!! Version=<found> VERSION=<VERSION>" and throws that text
  };

  int version = 1;  // the layout version the class writes and the highest it loads
  Call call = Call::kSendDeviceBlock;
  int deviceKind = 0;  // SendDeviceBlock's kind, unless Prepare sets another
  // The bytes sent: the main block from sendOffset on, laid into a record of
  // recordSize bytes (zeros after the block) when recordSize is not 0.
  std::size_t sendOffset = 0;
  std::size_t recordSize = 0;
  // The "File" variants: the raw data is the main block and there is no port
  // dialogue for the host to run.
  bool rawDataIsBlock = false;
  Copies copies = Copies::kIgnored;
  std::size_t copyOffset = 0;  // the int of the main block that kScaled multiplies by the copies
  Abort abort = Abort::kIgnored;
  bool resultBit0 = false;  // the result is bit 0 of the port's result
  bool traced = false;      // "(Start)" and "(End)" trace lines around Load, Save and DoPortCommunication
  TooNew tooNew = TooNew::kKillJob;
};

// What DoPortCommunication hands the port, built afresh for every call.
struct DevicePortBlock {
  std::vector<std::uint8_t> bytes;                  // Write's bytes, and SendDeviceBlock's unless record is set
  std::optional<std::vector<std::uint8_t>> record;  // SendDeviceBlock's bytes where they differ from Write's
  int deviceKind = 0;
  int param = 0;
  std::optional<CStringW> text;  // passed as null when absent
};

// A little-endian int at any offset of a block (the offset must leave 4 bytes).
int BlockInt(std::span<const std::uint8_t> block, std::size_t offset);
void SetBlockInt(std::span<std::uint8_t> block, std::size_t offset, int value);

// Copy arithmetic on the ints of a maker's block wraps in 32-bit two's
// complement, as the printers' own 32-bit fields do: a count near INT_MAX
// times the copies gives the low 32 bits of the product, never undefined
// behaviour. Wherever nothing overflows the result is the plain one.
int WrappingAdd(int a, int b);
int WrappingSubtract(int a, int b);
int WrappingMultiply(int a, int b);

template <std::size_t N>
void DescribeBlock(RecordVisitor& visitor, const char* name, std::array<std::uint8_t, N>& block,
                   int since = kEveryVersion) {
  visitor.Block(name, block.data(), N, since);
}

}  // namespace kvx

class CStrObDeviceBlock : public CStrObString {
  DECLARE_DYNAMIC(CStrObDeviceBlock)

 public:
  ~CStrObDeviceBlock() override = default;

  void Save(CWriteByteStream* stream) override;
  void Load(CReadByteStream* stream) override;
  void CopyData(const CStrOb& other) override;
  int NeedsPortCommunication() override;
  // 0 for a null port; otherwise the row's abort rule, the copy handling,
  // Prepare and Transmit, in that order.
  int DoPortCommunication(IPort* port, CAbortable* abort) override;
  // Empty, or the main block for the "File" variants.
  void GenRawData() override;
  int RecordVersion() const override;

 protected:
  explicit CStrObDeviceBlock(const kvx::DeviceBlockRow& row) : row_(&row) {}
  CStrObDeviceBlock(const CStrObDeviceBlock&) = default;
  CStrObDeviceBlock& operator=(const CStrObDeviceBlock&) = default;

  const kvx::DeviceBlockRow& Row() const { return *row_; }
  // "<class>::<method>", the name the object's log lines carry.
  CStringW MethodName(const wchar_t* method) const;

  // The block that the copy handling scales, that the "File" variants put
  // into the raw data and that Prepare sends by default.
  virtual std::span<std::uint8_t> MainBlock() { return {}; }
  // The stored copy flag of a kScaled row.
  virtual int CopyFlag() const { return 0; }
  // Scales the block to copies (1 when the flag is off or the port says 0):
  // by default the int at the row's copyOffset times copies.
  virtual void ApplyCopies(int copies);
  // Fills what is sent (out.deviceKind starts as the row's). Returns nothing
  // to send it, or the result to return without touching the port again.
  virtual std::optional<int> Prepare(kvx::DevicePortBlock& out);
  // Hands the block to the port as the row says; returns the port's result.
  virtual int Transmit(IPort& port, CAbortable* abort, const kvx::DevicePortBlock& block);
  // One Write; logs "***<class>::DoPortCommunication: dwToBeWritten=.. dwWritten=.." when the
  // port took another number of bytes. Returns Write's result; *complete
  // tells whether every byte was taken.
  int WriteToPort(IPort& port, const std::uint8_t* data, std::size_t size, bool* complete = nullptr);

 private:
  int Communicate(IPort& port, CAbortable* abort);
  [[noreturn]] void RejectVersion(const CStringW& function, int found);
  void TraceStart(const CStringW& function, int line);
  void TraceEnd(const CStringW& function, int line);

  const kvx::DeviceBlockRow* row_;
};

// The two record shapes that most classes of the family share; a class
// derives from one, gives its row, and adds fields after them where its
// record has more.

// An N-byte block and nothing else.
template <std::size_t N>
class CFixedDeviceBlock : public CStrObDeviceBlock {
 public:
  void DescribeFields(kvx::RecordVisitor& visitor) override { kvx::DescribeBlock(visitor, "m_Block", m_Block); }

  std::array<std::uint8_t, N> m_Block{};

 protected:
  explicit CFixedDeviceBlock(const kvx::DeviceBlockRow& row) : CStrObDeviceBlock(row) {}
  std::span<std::uint8_t> MainBlock() override { return m_Block; }
};

// An N-byte block and the copy flag that lets the job's copies scale it.
template <std::size_t N>
class CCopyScaledDeviceBlock : public CStrObDeviceBlock {
 public:
  void DescribeFields(kvx::RecordVisitor& visitor) override {
    kvx::DescribeBlock(visitor, "m_Block", m_Block);
    visitor.Field("m_bCopies", m_bCopies, kvx::kEveryVersion);
  }

  std::array<std::uint8_t, N> m_Block{};
  int m_bCopies = 0;

 protected:
  explicit CCopyScaledDeviceBlock(const kvx::DeviceBlockRow& row) : CStrObDeviceBlock(row) {}
  std::span<std::uint8_t> MainBlock() override { return m_Block; }
  int CopyFlag() const override { return m_bCopies; }
};
