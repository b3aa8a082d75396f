// Lengths between inches and the user's unit.

#include <kvxspooldata/services/UnitCnv.h>

#include <gtest/gtest.h>

namespace {

// The number is divided by the unit's length per inch, e.g. "50.8" in "MM" gives 50.8 / 25.4 = 2.
// Unit names are trimmed and case-insensitive, and a comma decimal is accepted. An unknown, empty
// or null unit means inches. Text that is not a single number gives 0.
TEST(UnitCnv, TextInUnitToInches) {
  const struct {
    const wchar_t* value;
    const wchar_t* unit;
    double inches;
  } cases[] = {
      {L"2", L"in", 2.0},         {L"2", L"inch", 2.0},      {L"2", L"\"", 2.0},
      {L"25.4", L"mm", 1.0},      {L"2.54", L"cm", 1.0},     {L"0.0254", L"m", 1.0},
      {L"72", L"pt", 1.0},        {L"1", L"ft", 12.0},       {L"50.8", L"MM", 2.0},
      {L"25,4", L"mm", 1.0},      {L" 1.5 ", L" in ", 1.5},  {L"-25.4", L"mm", -1.0},
      {L"3", L"furlong", 3.0},    {L"3", L"", 3.0},          {L"3", nullptr, 3.0},
      {L"abc", L"mm", 0.0},       {L"", L"mm", 0.0},         {L"1.2.3", L"mm", 0.0},
      {L"12 mm", L"mm", 0.0},     // unit names in the text only when asked for
  };
  for (const auto& c : cases) {
    // A last argument of 0 means unit names inside the text are not read, so "12 mm" is not a
    // number.
    EXPECT_NEAR(CUnitCnv::GetInchFromUu(c.value, c.unit, 0), c.inches, 1e-12)
        << CStringA(c.value).str() << " " << (c.unit ? CStringA(c.unit).str() : "(null)");
  }
  EXPECT_EQ(CUnitCnv::GetInchFromUu(nullptr, L"mm", 0), 0.0);
}

// With 1 as the last argument, a unit name after the number, with or without a blank, overrides
// the unit argument. "m" must not be read as the end of "mm". Without a name the argument applies,
// and a name without a number gives 0.
TEST(UnitCnv, UnitNameInTheTextWinsWhenAccepted) {
  EXPECT_NEAR(CUnitCnv::GetInchFromUu(L"25.4 mm", L"in", 1), 1.0, 1e-12);
  EXPECT_NEAR(CUnitCnv::GetInchFromUu(L"2.54cm", L"in", 1), 1.0, 1e-12);
  EXPECT_NEAR(CUnitCnv::GetInchFromUu(L"0.0254 m", L"in", 1), 1.0, 1e-12);  // "m", not the end of "mm"
  EXPECT_NEAR(CUnitCnv::GetInchFromUu(L"2\"", L"mm", 1), 2.0, 1e-12);
  EXPECT_NEAR(CUnitCnv::GetInchFromUu(L"25.4", L"mm", 1), 1.0, 1e-12);     // no name: the given unit
  EXPECT_EQ(CUnitCnv::GetInchFromUu(L"mm", L"mm", 1), 0.0);
}

// The value is converted and formatted with the given number of decimals. A last argument of 1
// appends the short unit name, so "inch" is written "in", and an unknown unit falls back to
// inches. -0.0001 rounds to "0.00" with no minus sign.
TEST(UnitCnv, InchesToTextInUnit) {
  EXPECT_EQ(CUnitCnv::GetUuFromInch(1.0, L"mm", 2, 0), L"25.40");
  EXPECT_EQ(CUnitCnv::GetUuFromInch(1.0, L"mm", 1, 1), L"25.4 mm");
  EXPECT_EQ(CUnitCnv::GetUuFromInch(2.5, L"inch", 3, 1), L"2.500 in");
  EXPECT_EQ(CUnitCnv::GetUuFromInch(24.0, L"ft", 0, 1), L"2 ft");
  EXPECT_EQ(CUnitCnv::GetUuFromInch(1.0, L"pt", 0, 0), L"72");
  EXPECT_EQ(CUnitCnv::GetUuFromInch(1.0, L"cm", 2, 0), L"2.54");
  EXPECT_EQ(CUnitCnv::GetUuFromInch(1.0, L"unknown", 1, 1), L"1.0 in");
  EXPECT_EQ(CUnitCnv::GetUuFromInch(-0.0001, L"in", 2, 0), L"0.00");
  EXPECT_EQ(CUnitCnv::GetUuFromInch(-1.0, L"mm", 1, 0), L"-25.4");
  EXPECT_EQ(CUnitCnv::GetUuFromInch(1.0, L"mm", -3, 0), L"25");  // decimals clamped to 0..10
}

// Ten decimals plus the unit name must read back, through the parse that accepts names, within
// 1e-6 for every unit.
TEST(UnitCnv, TextWrittenReadsBack) {
  const wchar_t* units[] = {L"in", L"mm", L"cm", L"m", L"pt", L"ft"};
  for (const wchar_t* unit : units) {
    const double inches = 12.345678;
    const CStringW text = CUnitCnv::GetUuFromInch(inches, unit, 10, 1);
    EXPECT_NEAR(CUnitCnv::GetInchFromUu(text, L"in", 1), inches, 1e-6) << CStringA(text).str();
  }
}

}  // namespace
