// The transcript entries of the status-sensor calls whose shape is more
// than a call name and a result (docs/kvxspool.md, "The transcript"), for
// every sensor that records its calls.
#pragma once

#include "FieldJson.h"

#include <kvxspooldata/platform/CString.h>

#include <vector>

namespace kvxspool {

Json CheckInkForJobEntry(const CStringW& text1, const CStringW& text2, int value, double amount1, double amount2,
                         double amount3, double amount4, const std::vector<CStringW>& channels,
                         const std::vector<int>& flags, int result);
Json SetJobInfoEntry(const CStringW& text1, const CStringW& text2, const CStringW& text3);

}  // namespace kvxspool
