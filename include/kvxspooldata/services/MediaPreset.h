// Epson media presets: the media settings stored in one of a printer's
// media slots, as the RIP reads them from the printer and keeps them in a
// job (the S40600 holds those of its 30 slots).
//
// Encoding. A preset is one line of text: fields "key=value" separated by
// ';', with the name last, e.g.
//
//   model=2;slot=5;id=17;type=1;gap=2;thickness=0.3;feed=-0.25;suction=3;tension=2;drying=30;name=Banner; matt
//
// - "name" (required, not empty) is the last field: its value runs to the
//   end of the text, so a name may hold ';' and '='.
// - "id" (required): the printer's number for the medium.
// - "slot": the printer's slot, 1 to 30; when present it must be the slot
//   asked for.
// - "model": the printer model code the preset was read from; when it and
//   the model asked for are both non-zero they must be equal.
// - "type", "gap", "suction", "tension", "drying" (whole numbers) and
//   "thickness", "feed" (numbers with '.' as the decimal point): the
//   settings, each optional.
// - Keys are lower-case; blanks around keys and number values are allowed;
//   keys this library does not know are skipped, so newer presets still
//   decode. A field without '=', a number that does not read whole, or a
//   missing "id" or "name" makes the preset undecodable.
#pragma once

#include <kvxspooldata/platform/CString.h>

#include <limits>

// A printer model code as the RIP stores it; 0 stands for any model.
enum E_SCMODEL : int { SCMODEL_ANY = 0 };

// The settings of a preset; -1 where the preset does not give one (NaN for
// the feed adjustment, which may be negative).
struct sMediaPresetContentsTag {
  int nModel = 0;
  int nSlot = 0;
  int nMediaType = -1;
  int nPlatenGap = -1;
  double dThickness = -1.0;       // mm
  double dFeedAdjustment = std::numeric_limits<double>::quiet_NaN();  // percent
  int nSuction = -1;
  int nTension = -1;
  int nDryingTime = -1;           // seconds
};

// Decodes the preset of the printer's slot index + 1 (index 0 to 29). A
// preset that names no slot gets that one. Returns 1 and fills
// value (the medium's id), contents and name when the text decodes for that
// slot and model; otherwise 0, leaving the outputs unchanged.
int decodeMediaPreset(const CStringW& preset, int index, int& value, sMediaPresetContentsTag& contents,
                      CStringW& name, E_SCMODEL model);
