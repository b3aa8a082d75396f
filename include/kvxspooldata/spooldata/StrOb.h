// Stream objects: the small persistent objects that carry a job's device
// settings, produce the printer's raw command bytes and talk to the device.
#pragma once

#include <kvxspooldata/platform/CString.h>
#include <kvxspooldata/platform/Object.h>
#include <kvxspooldata/spooldata/ByteStream.h>
#include <kvxspooldata/spooldata/Record.h>

class IPort;
class CAbortable;
class IStatusSensor;
class COVUIPropertyPage;
class CWnd;
class CReadByteStreamImp;

class CStrOb : public CObject {
  DECLARE_DYNAMIC(CStrOb)

 public:
  ~CStrOb() override = default;

  // Writes the class name, the layout version and the fields.
  virtual void Save(CWriteByteStream* stream) = 0;
  virtual void GetReadByteStream(CReadByteStream*& out) = 0;
  // Reads the version and the fields (the class name has been read already).
  virtual void Load(CReadByteStream* stream) = 0;
  // Copies the persisted fields of an object of the same class.
  virtual void CopyData(const CStrOb& other);
  virtual int GetNumPropertyPage();
  // A new page bound to this object for 0 <= index < GetNumPropertyPage(),
  // else null; the caller owns it.
  virtual COVUIPropertyPage* CreatePropertyPage(int index);
  virtual int CanCreateModalDialog();
  virtual void ModalDialog(CWnd* parent);
  virtual int NeedsPortCommunication();
  virtual int DoPortCommunication(IPort* port, CAbortable* abort);
  virtual int NeedsUserMessage(CStringW& text, int& value);
  virtual int NeedsStatusCommunication();
  virtual int GetStatusMonitorDefaultID();
  virtual int StatusReserved();
  virtual int DoStatusSensorCommunication(IStatusSensor* sensor, IPort* port, CAbortable* abort);
  // The change journal of the settings pages (empty when nothing changed).
  virtual CStringW GetJournalString();
  virtual CStringW GetAbortReason();

  // The record description (see Record.h). RecordVersion() is the class's
  // layout version, or 0 for a class that does not describe its record.
  virtual int RecordVersion() const;
  virtual void DescribeFields(kvx::RecordVisitor& visitor);
  // Called after the described fields were loaded from a stored version.
  virtual void AfterLoad(int storedVersion);

  // A string as a 4-byte length and its bytes; null stream: nothing.
  static void WriteString(CWriteByteStream* stream, const CStringA& text);
  // Reads a length L; for L below 10000 reads L bytes (the text ends at the
  // first zero byte); for L of 10000 or more leaves text unchanged and reads
  // no further. A length beyond the stream's bytes fails as "not enough data".
  static void ReadString(CReadByteStream* stream, CStringA& text);

 protected:
  CStrOb() = default;
  CStrOb(const CStrOb&) = default;
  CStrOb& operator=(const CStrOb&) = default;
};

// The base of every object that produces raw printer data.
class CStrObString : public CStrOb {
  DECLARE_DYNAMIC(CStrObString)

 public:
  CStrObString() = default;
  ~CStrObString() override = default;

  // Runs GenRawData and hands out the embedded raw data stream (owned by the
  // object).
  void GetReadByteStream(CReadByteStream*& out) override;
  virtual void GenRawData() = 0;

  // The raw data that GenRawData builds.
  CStringA& RawData() { return m_RawData.Text(); }

 protected:
  // Logs "***<function>#<line>: Invalid spool file: expected version is
  // <expected>; actual is <actual>" (plus "(<detail>)") and throws the text
  // as a CStringW. Never returns.
  [[noreturn]] static void InvalidSpoolFileKillJob(const CStringW& function, int line, int expected, int actual,
                                                   const CStringW& detail);
  [[noreturn]] static void InvalidSpoolFileKillJob(const CStringW& function, int line, int expected, int actual);

  // Save and Load from the record description: the class name, the version
  // RecordVersion(), then the fields. LoadRecord rejects a stored version
  // above RecordVersion() with InvalidSpoolFileKillJob, naming function.
  void SaveRecord(CWriteByteStream* stream);
  void LoadRecord(CReadByteStream* stream, const wchar_t* function, int line);
  // CopyData from the record description; does nothing for another class.
  // Returns whether the fields were copied.
  bool CopyRecord(const CStrOb& other);

  CReadStringStream m_RawData;
};

// An object whose content is an opaque run of bytes in the spool file.
class CStrObByteStream : public CStrOb {
  DECLARE_SERIAL(CStrObByteStream)

 public:
  CStrObByteStream() = default;
  ~CStrObByteStream() override;
  CStrObByteStream(const CStrObByteStream&) = delete;
  CStrObByteStream& operator=(const CStrObByteStream&) = delete;

  void Save(CWriteByteStream* stream) override;
  // stream must be the record stream of a spool container.
  void Load(CReadByteStream* stream) override;
  // Sets out to the owned stream positioned at its first byte, or to null
  // before a successful Load.
  void GetReadByteStream(CReadByteStream*& out) override;

 private:
  CReadByteStreamImp* m_pStream = nullptr;
};
