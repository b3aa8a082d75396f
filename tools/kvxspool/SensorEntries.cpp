/*
 * Builds the transcript JSON for the two sensor calls that take several arguments, turning every
 * wide string into UTF-8 and keeping numbers as they are.
 */
#include "SensorEntries.h"

namespace kvxspool {

namespace {

std::string Utf8(const CStringW& text) { return kvx::WideToUtf8(text.view()); }

}  // namespace

Json CheckInkForJobEntry(const CStringW& text1, const CStringW& text2, int value, double amount1, double amount2,
                         double amount3, double amount4, const std::vector<CStringW>& channels,
                         const std::vector<int>& flags, int result) {
  Json channelNames = Json::array();
  // Channel names become a JSON array of strings in the caller's order; flags go in directly as an
  // integer array.
  for (const CStringW& channel : channels) channelNames.push_back(Utf8(channel));
  return Json{{"call", "CheckInkForJob"},
              {"text1", Utf8(text1)},
              {"text2", Utf8(text2)},
              {"value", value},
              {"amount1", amount1},
              {"amount2", amount2},
              {"amount3", amount3},
              {"amount4", amount4},
              {"channels", channelNames},
              {"flags", flags},
              {"result", result}};
}

Json SetJobInfoEntry(const CStringW& text1, const CStringW& text2, const CStringW& text3) {
  return Json{{"call", "SetJobInfo"}, {"text1", Utf8(text1)}, {"text2", Utf8(text2)}, {"text3", Utf8(text3)}};
}

}  // namespace kvxspool
