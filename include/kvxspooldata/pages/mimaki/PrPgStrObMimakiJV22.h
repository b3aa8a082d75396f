// The "Device Options" page of the Mimaki JV22 (dialog 20755); its controls
// and rules are those of the M-command page (PrPgStrObMimakiMCommand.h).
#pragma once

#include <kvxspooldata/pages/mimaki/PrPgStrObMimakiMCommand.h>

class CStrObMimakiJV22;

class CPrPgStrObMimakiJV22 : public CPrPgStrObMimakiMCommand {
 public:
  enum { IDD = 20755 };

  // object must outlive the page.
  explicit CPrPgStrObMimakiJV22(CStrObMimakiJV22* object);
};
