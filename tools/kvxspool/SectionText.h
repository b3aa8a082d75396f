// One section described for people and for scripts: the line that sections
// and follow print, and its JSON object.
#pragma once

#include "FieldJson.h"

#include <kvxspooldata/spooldata/SpoolData.h>

#include <string>

namespace kvxspool {

// "raw" for type 1, "sequence" for type 2, else the number.
std::string SectionTypeName(int type);

std::string SectionTableHeading();
std::string SectionTableLine(const SpoolSectionHeaderFields& section);

// {"offset","kind","counter","type","data_size","next","previous"}
Json SectionToJson(const SpoolSectionHeaderFields& section);

}  // namespace kvxspool
