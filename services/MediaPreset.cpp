// Decoding the media presets of Epson printers (encoding: MediaPreset.h).

#include <kvxspooldata/services/MediaPreset.h>
#include <kvxspooldata/services/StringServices.h>

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace {

// Blanks and tabs are trimmed, then the whole rest must be a decimal int; value is left unchanged
// on failure.
bool ReadInt(std::wstring_view text, int* value) {
  int number = 0;
  if (!FromString(CStringW(std::wstring(TrimBlanks(text))).GetString(), number)) return false;
  *value = number;
  return true;
}

bool ReadDouble(std::wstring_view text, double* value) {
  const std::string ascii = kvx::WideToUtf8(TrimBlanks(text));
  double number = 0;
  const char* end = ascii.data() + ascii.size();
  // Fixed format accepts no exponent, so "1e3" stops after "1" and fails the end check; a
  // non-finite result is also refused.
  const auto result = std::from_chars(ascii.data(), end, number, std::chars_format::fixed);
  if (ascii.empty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(number)) return false;
  *value = number;
  return true;
}

}  // namespace

// Fields are "key=value" separated by ';'; outputs are written only when 1 is returned, and on any
// failure all of them are left untouched.
int decodeMediaPreset(const CStringW& preset, int index, int& value, sMediaPresetContentsTag& contents,
                      CStringW& name, E_SCMODEL model) {
  sMediaPresetContentsTag decoded;
  bool haveId = false;
  int id = 0;
  CStringW presetName;

  std::wstring_view rest = preset.view();
  while (!rest.empty()) {
    const std::size_t equals = rest.find(L'=');
    if (equals == std::wstring_view::npos) return 0;
    const std::wstring_view key = TrimBlanks(rest.substr(0, equals));
    // A ';' in the key means an earlier field had no '='.
    if (key.find(L';') != std::wstring_view::npos) return 0;  // a field without '='
    rest.remove_prefix(equals + 1);
    // The name takes everything after its '=', semicolons included, so it must be the last field.
    if (key == L"name") {
      presetName = CStringW(std::wstring(rest));
      rest = {};
      break;
    }
    const std::size_t semicolon = rest.find(L';');
    const std::wstring_view field = rest.substr(0, semicolon);
    rest = semicolon == std::wstring_view::npos ? std::wstring_view() : rest.substr(semicolon + 1);

    bool ok = true;
    if (key == L"id") {
      ok = ReadInt(field, &id);
      haveId = ok;
    } else if (key == L"slot") {
      ok = ReadInt(field, &decoded.nSlot);
    } else if (key == L"model") {
      ok = ReadInt(field, &decoded.nModel);
    } else if (key == L"type") {
      ok = ReadInt(field, &decoded.nMediaType);
    } else if (key == L"gap") {
      ok = ReadInt(field, &decoded.nPlatenGap);
    } else if (key == L"suction") {
      ok = ReadInt(field, &decoded.nSuction);
    } else if (key == L"tension") {
      ok = ReadInt(field, &decoded.nTension);
    } else if (key == L"drying") {
      ok = ReadInt(field, &decoded.nDryingTime);
    } else if (key == L"thickness") {
      ok = ReadDouble(field, &decoded.dThickness);
    } else if (key == L"feed") {
      ok = ReadDouble(field, &decoded.dFeedAdjustment);
    }
    // Unknown keys are skipped; only a known key with a bad value fails.
    if (!ok) return 0;
  }

  // Both an id and a nonempty name are required.
  if (!haveId || presetName.IsEmpty()) return 0;
  // Slots are 1-based: index 0 matches a stored slot of 0 or 1, and a stored slot of 2 fails. The
  // sum is taken in long long so the largest int index cannot overflow.
  const long long slot = static_cast<long long>(index) + 1;
  if (decoded.nSlot != 0 && decoded.nSlot != slot) return 0;
  // A stored model of 0, or a model argument of SCMODEL_ANY, matches any model.
  if (decoded.nModel != 0 && model != SCMODEL_ANY && decoded.nModel != static_cast<int>(model)) return 0;
  if (decoded.nSlot == 0) decoded.nSlot = static_cast<int>(slot);
  value = id;
  contents = decoded;
  name = presetName;
  return 1;
}
