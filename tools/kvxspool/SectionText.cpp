/*
 * Formats a section header as a fixed-width table row under a matching heading, or as a JSON
 * object with the same fields.
 */
#include "SectionText.h"

#include <cstdio>

namespace kvxspool {

std::string SectionTypeName(int type) {
  if (type == 1) return "raw";
  if (type == 2) return "sequence";
  return std::to_string(type);
}

std::string SectionTableHeading() {
  char text[128];
  // These widths must match SectionTableLine's format so that each value lines up under its
  // heading; type is left-aligned in 9 columns, wide enough for "sequence".
  std::snprintf(text, sizeof text, "%12s %6s %8s %-9s %12s %12s %12s", "offset", "kind", "counter", "type",
                "data size", "next", "previous");
  return text;
}

std::string SectionTableLine(const SpoolSectionHeaderFields& section) {
  char text[160];
  // The minimum widths add up to 77 characters with the separating spaces, well under the buffer;
  // snprintf cuts off anything longer.
  std::snprintf(text, sizeof text, "%12llu %6d %8d %-9s %12u %12llu %12llu",
                static_cast<unsigned long long>(section.offset), section.kind, section.counter,
                SectionTypeName(section.type).c_str(), section.dataSize,
                static_cast<unsigned long long>(section.next), static_cast<unsigned long long>(section.previous));
  return text;
}

Json SectionToJson(const SpoolSectionHeaderFields& section) {
  return Json{{"offset", section.offset},     {"kind", section.kind}, {"counter", section.counter},
              {"type", section.type},         {"data_size", section.dataSize}, {"next", section.next},
              {"previous", section.previous}};
}

}  // namespace kvxspool
