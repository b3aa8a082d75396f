// Decoding Epson media presets.
#include <kvxspooldata/services/MediaPreset.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

// Fields are key=value pairs split at ';'. Blanks around a field are allowed ("slot=5 "), and
// unknown keys such as future are ignored. The name takes everything after "name=" to the end,
// semicolons included, as the expected name shows.
TEST(MediaPreset, DecodesEveryField) {
  int value = -5;
  sMediaPresetContentsTag contents;
  CStringW name;
  // Index 4 agrees with slot=5 because the preset slot is the index plus one. The model field must
  // match the model passed last. A return of 1 means the preset decoded.
  ASSERT_EQ(decodeMediaPreset(L"model=2; slot=5 ;id=17;type=1;gap=2;thickness=0.3;feed=-0.25;suction=3;tension=2;"
                              L"drying=30;future=x;name=Banner; matt=yes",
                              4, value, contents, name, static_cast<E_SCMODEL>(2)),
            1);
  // value receives the id field.
  EXPECT_EQ(value, 17);
  EXPECT_EQ(name, L"Banner; matt=yes");
  EXPECT_EQ(contents.nModel, 2);
  EXPECT_EQ(contents.nSlot, 5);
  EXPECT_EQ(contents.nMediaType, 1);
  EXPECT_EQ(contents.nPlatenGap, 2);
  EXPECT_EQ(contents.dThickness, 0.3);
  EXPECT_EQ(contents.dFeedAdjustment, -0.25);
  EXPECT_EQ(contents.nSuction, 3);
  EXPECT_EQ(contents.nTension, 2);
  EXPECT_EQ(contents.nDryingTime, 30);
}

TEST(MediaPreset, ShortPresetGetsTheSlotAskedForAndNoSettings) {
  int value = 0;
  sMediaPresetContentsTag contents;
  CStringW name;
  // With no slot field the slot is still the index plus one, so 29 gives 30. Settings missing from
  // the text come back as -1 for whole numbers and NaN for decimals.
  ASSERT_EQ(decodeMediaPreset(L"id=3;name=Film", 29, value, contents, name, SCMODEL_ANY), 1);
  EXPECT_EQ(value, 3);
  EXPECT_EQ(name, L"Film");
  EXPECT_EQ(contents.nSlot, 30);
  EXPECT_EQ(contents.nPlatenGap, -1);
  EXPECT_TRUE(std::isnan(contents.dFeedAdjustment));
}

TEST(MediaPreset, RefusesWhatDoesNotDecodeAndLeavesTheOutputs) {
  struct Case {
    const wchar_t* preset;
    int index;
    int model;
  };
  // Every case must return 0. The INT_MAX index fails because index plus one does not fit in an
  // int, so no slot can match.
  const Case cases[] = {
      {L"", 0, 0},
      {L"garbage", 0, 0},
      {L"id=3", 0, 0},                      // no name
      {L"id=3;name=", 0, 0},                // empty name
      {L"name=Film", 0, 0},                 // no id
      {L"id=x;name=Film", 0, 0},            // id not a number
      {L"id=3;gap=2.5;name=Film", 0, 0},    // a whole number that is not whole
      {L"id=3;feed=1,5;name=Film", 0, 0},   // comma decimal
      {L"id=3;junk;name=Film", 0, 0},       // a field without '='
      {L"slot=2;id=3;name=Film", 0, 0},     // another slot
      {L"model=3;id=3;name=Film", 0, 2},    // another model
      {L"id=99999999999;name=Film", 0, 0},  // beyond int
      {L"slot=1;id=3;name=Film", INT_MAX, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(kvx::WideToUtf8(c.preset));
    // The sentinels -7, 99 and "before" show that a failed decode writes none of its outputs.
    int value = -7;
    sMediaPresetContentsTag contents;
    contents.nSlot = 99;
    CStringW name = L"before";
    EXPECT_EQ(decodeMediaPreset(c.preset, c.index, value, contents, name, static_cast<E_SCMODEL>(c.model)), 0);
    EXPECT_EQ(value, -7);
    EXPECT_EQ(contents.nSlot, 99);
    EXPECT_EQ(name, L"before");
  }
  // A preset of any model decodes when the caller names none.
  int value = 0;
  sMediaPresetContentsTag contents;
  CStringW name;
  // SCMODEL_ANY skips the model check, so model=3 decodes here although it was refused against
  // model 2 above.
  EXPECT_EQ(decodeMediaPreset(L"model=3;id=3;name=Film", 0, value, contents, name, SCMODEL_ANY), 1);
}

}  // namespace
