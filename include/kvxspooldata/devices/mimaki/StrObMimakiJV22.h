// The Mimaki JV22: an M-command model (see StrObMimakiMCommand.h) that sends
// MD, MP, MC, MB and MF, and MA when the feed correction is sent. The
// variable-dot bit follows a rule on the resolutions: at a second resolution
// of 360 dpi it needs the colour mode 0x10 or 0x11 and either a quality above
// low or a first resolution of 540 dpi; at 720 dpi a quality above low; at
// any other resolution it is never set.
#pragma once

#include <kvxspooldata/devices/mimaki/StrObMimakiMCommand.h>

class CStrObMimakiJV22 : public CStrObMimakiMCommand {
  DECLARE_SERIAL(CStrObMimakiJV22)

 public:
  CStrObMimakiJV22() = default;

  void DescribeFields(kvx::RecordVisitor& visitor) override;
  const kvx::mimaki::MCommandModel& Model() const override;
};
