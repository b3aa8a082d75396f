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
  // Length left on the loaded media.
  virtual int GetRemainingMediaLength() = 0;
  // Id of the loaded media (index 0: the media in use).
  virtual CStringW GetLoadedMediaId(int index) = 0;
  virtual CStringW GetLoadedTransferPaperType() = 0;
  virtual CStringW GetLoadedTransferPaperId() = 0;
  virtual CStringW GetLoadedTransferPaperName() = 0;
  // Nonzero when the printer accepts data ("remote idle").
  virtual int IsPrinterReady() = 0;
  virtual int GetJobState() = 0;
  // The printer's state; for the HP printers a code of the printer's kind.
  virtual int GetPrinterState() = 0;
  virtual int AreHeatersReady() = 0;
  // Nonzero when the roll is close to its end.
  virtual int IsMediaNearEnd() = 0;
  virtual void SetJobParameter(int value) = 0;
  // 0 when the ink collection unit is missing.
  virtual int IsInkCollectorPresent() = 0;
  // Nonzero when the ink suffices for the job. Otherwise channels names the
  // ink channels and flags marks each one that is short with a nonzero value
  // (flags[i] belongs to channels[i]).
  virtual int CheckInkForJob(const CStringW& text1, const CStringW& text2, int value, double amount1, double amount2,
                             double amount3, double amount4, std::vector<CStringW>& channels,
                             std::vector<int>& flags) = 0;
  // The job's texts; three empty texts when the job is dropped.
  virtual void SetJobInfo(const CStringW& text1, const CStringW& text2, const CStringW& text3) = 0;

 protected:
  ~IStatusSensor() = default;
};

// Parser types of the status monitor that the HP objects use.
class CDrawersStatusParser {
 public:
  // A media input of the printer (a roll or drawer) and its status texts.
  struct INPUT_DEVICE {
    CStringW name;
    std::list<CStringW> status;
  };
};

// The status monitor's sensor classes. The HP objects find out at run time
// (dynamic_cast) which of them the sensor they are handed is, and call these
// members on it.

// The sensor of the printers driven through the status monitor's unified
// library.
class CStatusSensorImpUnilibBase : public IStatusSensor {
 public:
  virtual void DoPrepareForPrint() = 0;
  // Nonzero on success; value1 and value2 describe the printer's ink system.
  virtual int GetInkSystemInfo(CStringW& value1, CStringW& value2) = 0;
  // Name of the loaded media.
  virtual CStringW GetMediaName() = 0;
  virtual void SetAdvanceFactor(CStringW value) = 0;
  virtual void SetCureTemp(CStringW value) = 0;
  virtual void SetDryTemp(CStringW value) = 0;
  virtual void SetPaperModeId(CStringW value) = 0;
  virtual void SetVacuum(CStringW value) = 0;

  // Set by a job's status check that went through; the host reads it.
  bool m_bJobChecked = false;

 protected:
  ~CStatusSensorImpUnilibBase() = default;
};

// The HP Jaguar sensor. GetMediaName is the unified library's.
class CStatusSensorImpHPJaguar : public CStatusSensorImpUnilibBase {
 public:
  // notReady: nonzero when the printer could not tell yet; mediaExists and
  // printModeExists are then meaningless.
  virtual void CheckMediaAndPrintModeExist(CStringW mediaId, CStringW printModeId, int& mediaExists,
                                           int& printModeExists, int& notReady) = 0;
  virtual void GetMediaSourceTable(std::list<CDrawersStatusParser::INPUT_DEVICE>& inputDevices) = 0;
  virtual void SetCurrentJobUUID(CStringW value) = 0;
  virtual void SetMediaSourceCurrentJob(const CStringW& value) = 0;

 protected:
  ~CStatusSensorImpHPJaguar() = default;
};

// The HP Latex sensor.
class CStatusSensorImpHPLatex : public IStatusSensor {
 public:
  // Checks the job's media and print mode (identified by the four texts)
  // against the printer. Nonzero when the check ran; mediaExists,
  // printModeExists and flag are then set.
  virtual int CheckJobMediaAndPrintMode(const CStringW& text1, const CStringW& text2, const CStringW& text3,
                                        const CStringW& text4, int& mediaExists, int& printModeExists,
                                        int& flag) = 0;

 protected:
  ~CStatusSensorImpHPLatex() = default;
};
