// The interfaces that the host implements and hands to a stream object when a
// job is output: the open printer port, the job's abort flag and the printer's
// status monitor. The library only calls them; it never creates, copies or
// deletes them. Operations are declared in the order the host's vtables have.
#pragma once

#include <kvxspooldata/platform/CString.h>
#include <kvxspooldata/platform/WinTypes.h>

#include <cstdint>
#include <list>
#include <vector>

class CAbortable {
 public:
  // Nonzero when the user or the host has aborted the job.
  virtual int IsAborted() = 0;

 protected:
  ~CAbortable() = default;
};

class IPort {
 public:
  virtual const wchar_t* GetPortClassName() = 0;
  virtual const wchar_t* GetPortAddress() = 0;
  virtual int ReacquirePort(void* token) = 0;
  virtual void ReleasePort(void* token) = 0;
  virtual int ResumePort(int reserved) = 0;
  // Nonzero on success; *read receives the bytes delivered.
  virtual int Read(void* buffer, std::uint32_t size, std::uint32_t* read) = 0;
  // Nonzero (bit 0) on success; *written receives the bytes accepted.
  virtual int Write(const void* data, std::uint32_t size, std::uint32_t* written) = 0;
  virtual void PausePort(int reserved) = 0;
  // Copies the host will print; 0 counts as 1.
  virtual int GetNumCopies() = 0;
  virtual int GetPortMode() = 0;
  // Hands a maker's parameter block to the universal port ("OVUniversalPort").
  virtual int SendDeviceBlock(const void* block, int size, int deviceKind, int param, const wchar_t* text) = 0;
  virtual void SetPortParameters(const CStringW& text, std::uint32_t value) = 0;
  virtual void CommitPortParameters() = 0;
  virtual void Query(std::vector<std::uint8_t>& reply, const std::vector<std::uint8_t>& request, int replyLength) = 0;
  virtual void SetStatusText(const CStringW& text) = 0;

 protected:
  ~IPort() = default;
};

class IStatusSensor {
 public:
  virtual double GetRemainingMediaLength() = 0;
  virtual CStringW GetLoadedMediaId() = 0;
  virtual CStringW GetLoadedTransferPaperType() = 0;
  virtual CStringW GetLoadedTransferPaperId() = 0;
  virtual CStringW GetLoadedTransferPaperName() = 0;
  // Nonzero when the printer accepts data ("remote idle").
  virtual int IsPrinterReady() = 0;
  virtual int GetJobState() = 0;
  virtual int GetPrinterState() = 0;
  virtual int AreHeatersReady() = 0;
  virtual int IsMediaNearEnd() = 0;
  virtual void SetJobParameter(const CStringW& name, const CStringW& value) = 0;
  virtual int IsInkCollectorPresent() = 0;
  virtual int CheckInkForJob(const CStringW& inkUsage, CStringW& missingChannels) = 0;
  virtual void SetJobInfo(const CStringW& info) = 0;

 protected:
  ~IStatusSensor() = default;
};

// Parser types of the status monitor that the HP objects use.
class CDrawersStatusParser {
 public:
  struct INPUT_DEVICE {
    CStringW id;
    CStringW name;
    CStringW mediaName;
    int loaded = 0;
  };
};

// The status monitor's concrete sensors. The HP objects know that the sensor
// they are handed is one of these and call these members on it.
class CStatusSensorImpUnilibBase : public IStatusSensor {
 public:
  virtual void DoPrepareForPrint() = 0;
  virtual int GetInkSystemInfo(CStringW& system, CStringW& info) = 0;
  virtual CStringW GetMediaName() = 0;
  virtual void SetAdvanceFactor(CStringW value) = 0;
  virtual void SetCureTemp(CStringW value) = 0;
  virtual void SetDryTemp(CStringW value) = 0;
  virtual void SetPaperModeId(CStringW value) = 0;
  virtual void SetVacuum(CStringW value) = 0;

 protected:
  ~CStatusSensorImpUnilibBase() = default;
};

class CStatusSensorImpHPJaguar : public CStatusSensorImpUnilibBase {
 public:
  virtual int CheckMediaAndPrintModeExist(CStringW media, CStringW printMode, int& mediaExists, int& printModeExists,
                                          int& reserved) = 0;
  virtual int GetMediaSourceTable(std::list<CDrawersStatusParser::INPUT_DEVICE>& table) = 0;
  virtual void SetCurrentJobUUID(CStringW uuid) = 0;
  virtual void SetMediaSourceCurrentJob(const CStringW& source) = 0;

 protected:
  ~CStatusSensorImpHPJaguar() = default;
};
