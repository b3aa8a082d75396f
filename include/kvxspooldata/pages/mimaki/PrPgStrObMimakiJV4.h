// The "Device Options" page of the Mimaki JV4 (dialog 20752); its controls
// and rules are those of the M-command page (PrPgStrObMimakiMCommand.h).
#pragma once

#include <kvxspooldata/pages/mimaki/PrPgStrObMimakiMCommand.h>

class CStrObMimakiJV4;

class CPrPgStrObMimakiJV4 : public CPrPgStrObMimakiMCommand {
 public:
  enum { IDD = 20752 };

  // object must outlive the page.
  explicit CPrPgStrObMimakiJV4(CStrObMimakiJV4* object);
};
