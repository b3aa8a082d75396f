// HP Jaguar printers: before the job is sent, its media, print mode and
// colour management are checked against the printer's status monitor, and
// the user decides in message boxes (texts from the string table) whether
// the job goes on.
//
// Status dialogue (DoStatusSensorCommunication):
//  1. No sensor: 1. A sensor that is not a CStatusSensorImpHPJaguar: an
//     error is logged, 0.
//  2. SetCurrentJobUUID, SetMediaSourceCurrentJob.
//  3. Media check, GetLoadedMediaId(0) and the job's media id both not
//     empty: equal ids with less remaining media than the job needs: 20858;
//     other ids: 20859 (vertical cutter on) or 20799 with the job's media
//     name and the loaded one. OK and Cancel.
//  4. Existence check: CheckMediaAndPrintModeExist; while the printer is not
//     ready, 20869 with Retry and Cancel: only Retry asks again, and an
//     aborted job ends the retries. Then a media or print mode that no
//     longer exists: 20866 or 20867 with its name, OK alone; the job stops.
//  5. ICC check on (the check-off flag 0): 20868, OK and Cancel.
//  6. The first media source named like the job's media id with a status
//     "Almost out of media" (in any case): 20871, OK and Cancel.
//  7. 1.
// A job that stops (Cancel, or steps 1 and 4) returns 0 with the text shown
// as its abort reason.
#pragma once

#include <kvxspooldata/devices/hp/StrObHPStatusCheck.h>

class CStatusSensorImpHPJaguar;

class CStrObHPJaguar : public CStrObHPStatusCheck {
  DECLARE_SERIAL(CStrObHPJaguar)

 public:
  static constexpr int VERSION = 4;

  CStrObHPJaguar() = default;

  // Rejects a stored version above VERSION (InvalidSpoolFileKillJob).
  void Load(CReadByteStream* stream) override;
  // Tells the status monitor the job's UUID and media source and checks the
  // job against the printer, as above.
  int DoStatusSensorCommunication(IStatusSensor* sensor, IPort* port, CAbortable* abort) override;

  int RecordVersion() const override { return VERSION; }
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  CStringW m_strJobUUID;
  CStringW m_strMediaId;
  int m_bMediaCheck = 0;
  CStringW m_strMediaName;
  CStringW m_strReservedText;  // stored only
  CStringW m_strMediaSource;
  int m_nRequiredMediaLength = 0;
  int m_bVerticalCutter = 0;   // version 3
  int m_bExistenceCheck = 0;   // version 4
  CStringW m_strPrintModeId;
  int m_bIccCheckOff = 1;
  CStringW m_strPrintModeName;

 private:
  // The steps of DoStatusSensorCommunication; each returns false when the
  // job must not be sent.
  bool MediaFits(CStatusSensorImpHPJaguar& sensor);
  bool MediaAndPrintModeExist(CStatusSensorImpHPJaguar& sensor, CAbortable* abort);
  bool EnoughMediaLeft(CStatusSensorImpHPJaguar& sensor);
};
