// The Mimaki JV4: an M-command model (see StrObMimakiMCommand.h) that sends
// MD, MP, MC, ME, MB and MF, MY when its switch is on and MA when the feed
// correction is sent. The variable-dot bit follows a table by the first
// resolution (360, 540, 720, 1440 dpi; any other reads as 360): with the
// colour mode 0x10 or 0x11 medium and high quality allow it at every
// resolution, otherwise only at 720 and 1440 dpi.
#pragma once

#include <kvxspooldata/devices/mimaki/StrObMimakiMCommand.h>

class CStrObMimakiJV4 : public CStrObMimakiMCommand {
  DECLARE_SERIAL(CStrObMimakiJV4)

 public:
  CStrObMimakiJV4() = default;

  void DescribeFields(kvx::RecordVisitor& visitor) override;
  const kvx::mimaki::MCommandModel& Model() const override;
};
