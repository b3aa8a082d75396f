// The Mimaki JV3: an M-command model (see StrObMimakiMCommand.h) that sends
// MD, MP, MC (always 0) and ME, MK when the heater group is on and MA when
// the feed correction is sent. The variable-dot bit follows a table by the
// RIP's resolution row (0 to 7): with the colour mode 0x10 or 0x11 medium
// and high quality allow it in rows 0, 1, 2, 4 and 5, otherwise in rows 4
// and 5 only.
#pragma once

#include <kvxspooldata/devices/mimaki/StrObMimakiMCommand.h>

class CStrObMimakiJV3 : public CStrObMimakiMCommand {
  DECLARE_SERIAL(CStrObMimakiJV3)

 public:
  // Medium quality, passes "2,4,8", one ink layer.
  CStrObMimakiJV3();

  void DescribeFields(kvx::RecordVisitor& visitor) override;
  const kvx::mimaki::MCommandModel& Model() const override;
};
