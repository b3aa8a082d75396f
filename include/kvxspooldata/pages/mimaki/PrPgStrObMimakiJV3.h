// The "Device Options" page of the Mimaki JV3 (dialog 20746); its controls
// and rules are those of the M-command page (PrPgStrObMimakiMCommand.h).
#pragma once

#include <kvxspooldata/pages/mimaki/PrPgStrObMimakiMCommand.h>

class CStrObMimakiJV3;

class CPrPgStrObMimakiJV3 : public CPrPgStrObMimakiMCommand {
 public:
  enum { IDD = 20746 };

  // object must outlive the page.
  explicit CPrPgStrObMimakiJV3(CStrObMimakiJV3* object);
};
