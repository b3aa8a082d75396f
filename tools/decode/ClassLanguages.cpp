/*
 * Maps stream-object class names to command language names through a fixed table, and resolves
 * that name to the language object through FindLanguage. Lookup is a linear scan, so an entry out
 * of sort order still matches. Several classes share one language, and the maker-block classes map
 * to the "block" language rather than to a recognised one.
 */
#include "ClassLanguages.h"

namespace kvx::decode {

namespace {

// One table row: the exact class name and the Name() of the language that class's bytes use.
struct ClassLanguage {
  const char* className;
  const char* language;
};

// Sorted by class name (byte order). Classes that land without an entry here
// are named by the decoder's round-trip test.
constexpr ClassLanguage kClassLanguages[] = {
    {"CStrObAIIFAR", "block"},
    {"CStrObAPI", "block"},
    {"CStrObAPrint", "block"},
    {"CStrObATexUltraJet", "block"},
    {"CStrObAmica", "block"},
    {"CStrObAmica2", "block"},
    {"CStrObAtexcoUniversal", "block"},
    {"CStrObCut", "text"},
    {"CStrObDGEN", "block"},
    {"CStrObDGI", "block"},
    {"CStrObDTS", "block"},
    {"CStrObDirection", "text"},
    {"CStrObDualDGI", "block"},
    {"CStrObDualGEN", "block"},
    {"CStrObEfi", "block"},
    {"CStrObEpsonF6000", "epson"},
    {"CStrObEpsonGS6000", "epson"},
    {"CStrObEpsonS30600", "epson"},
    {"CStrObEpsonS40600", "epson"},
    {"CStrObEpsonScTx000", "epson"},
    {"CStrObEuroTech", "block"},
    {"CStrObEuroTechFile", "block"},
    {"CStrObFTex", "block"},
    {"CStrObFedar", "block"},
    {"CStrObFlora", "block"},
    {"CStrObFloraFile", "block"},
    {"CStrObForniDigital", "block"},
    {"CStrObHTPrint", "block"},
    {"CStrObHeater", "text"},
    {"CStrObHiJet", "block"},
    {"CStrObHuman", "block"},
    {"CStrObIqdemy", "block"},
    {"CStrObLiyu", "block"},
    {"CStrObLiyuFile", "block"},
    {"CStrObLiyuPortManager", "block"},
    {"CStrObLynx", "block"},
    {"CStrObMS", "ms-jpk"},
    {"CStrObMSV2", "ms-jpk"},
    {"CStrObMicolor", "block"},
    {"CStrObMimakiCJV150300", "mimaki-q"},
    {"CStrObMimakiJV22", "mimaki-m"},
    {"CStrObMimakiJV3", "mimaki-m"},
    {"CStrObMimakiJV300", "mimaki-q"},
    {"CStrObMimakiJV33", "mimaki-q"},
    {"CStrObMimakiJV34", "mimaki-q"},
    {"CStrObMimakiJV4", "mimaki-m"},
    {"CStrObMimakiJV5", "mimaki-q"},
    {"CStrObMimakiSWJ320", "mimaki-q"},
    {"CStrObMimakiSWJ320EA", "mimaki-q"},
    {"CStrObMimakiTS3", "mimaki-q"},
    {"CStrObMimakiTS300P", "mimaki-q"},
    {"CStrObMimakiTS500", "mimaki-q"},
    {"CStrObMimakiTX400", "mimaki-q"},
    {"CStrObMimakiUCJV300", "mimaki-q"},
    {"CStrObMimakiUJV100", "mimaki-q"},
    {"CStrObMimaki_C_JV300PLUS", "mimaki-q"},
    {"CStrObMutoh01", "mutoh"},
    {"CStrObMutohValuejet", "mutoh"},
    {"CStrObOKI", "block"},
    {"CStrObOrigin", "text"},
    {"CStrObPath", "text"},
    {"CStrObQuadDGI", "block"},
    {"CStrObRoland01", "pjl"},
    {"CStrObSawgrass", "block"},
    {"CStrObSeikoHP", "block"},
    {"CStrObSuzhouXtronic", "block"},
    {"CStrObTableTop", "block"},
    {"CStrObYaselan", "block"},
    {"CStrObYatFung", "block"},
};

}  // namespace

// Compares whole names, case included: "CStrObMimakiJV33" gives FindLanguage("mimaki-q"), while
// "CStrObMimakiJV33X" or "cstrobmimakijv33" give null. A row whose language FindLanguage does not
// know also gives null.
const CommandLanguage* LanguageOfClass(std::string_view className) {
  for (const ClassLanguage& entry : kClassLanguages) {
    if (className == entry.className) return FindLanguage(entry.language);
  }
  // A class outside the table gets null, and its language is then left to recognition from the
  // bytes.
  return nullptr;
}

}  // namespace kvx::decode
