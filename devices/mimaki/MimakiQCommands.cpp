#include "devices/mimaki/MimakiQCommands.h"

namespace kvx::mimaki {

void AppendHeaterCommand(CStringA& text, const HeaterSettings& heaters) {
  const char* const kTemplate = "QK\\007\\%03o\\%03o\\%03o\\%03o\\%03o\\%03o\\%03o";
  if (!heaters.useHeaterGlobal) {
    text.AppendFormat(kTemplate, kPrinterValue, kPrinterValue, kPrinterValue, kPrinterValue, 0u, kPrinterValue, 0u);
    return;
  }
  const auto temperature = [](int use, int value) { return use ? Byte(value) : 0u; };
  text.AppendFormat(kTemplate, temperature(heaters.usePreHeater, heaters.preHeaterTemp),
                    temperature(heaters.usePrintHeater, heaters.printHeaterTemp),
                    temperature(heaters.useAfterHeater, heaters.afterHeaterTemp),
                    heaters.useStandByTime ? 0u : kPrinterValue,
                    heaters.useStandByTime ? LowByte(heaters.standByTime) : kPrinterValue,
                    heaters.useOffTime ? 0u : kPrinterValue, heaters.useOffTime ? LowByte(heaters.offTime) : kPrinterValue);
}

void AppendFeedCorrectionCommand(CStringA& text, int sendFeedCorrection, int feedCorrection) {
  const char* const kTemplate = "QA\\003\\%03o\\%03o\\%03o";
  if (!sendFeedCorrection) {
    text.AppendFormat(kTemplate, kPrinterValue, 0u, 0u);
  } else {
    text.AppendFormat(kTemplate, feedCorrection < 0 ? 1u : 0u, MagnitudeByte(feedCorrection), 0u);
  }
}

}  // namespace kvx::mimaki
