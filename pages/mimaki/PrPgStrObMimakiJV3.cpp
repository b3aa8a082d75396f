/*
 * Registers the shared M-command page for JV3 objects. Because journal is false, OnOK copies
 * values back without writing change lines. The page exchanges cut radios, heaters and dot sizes.
 */
#include <kvxspooldata/pages/mimaki/PrPgStrObMimakiJV3.h>

#include <kvxspooldata/devices/mimaki/StrObMimakiJV3.h>
#include <kvxspooldata/pages/PageFactory.h>

namespace {

constexpr kvx::mimaki::MCommandPageLayout kLayout = {
    .dialogId = CPrPgStrObMimakiJV3::IDD,
    .journal = false,
    .autocutChecks = false,
    .inkList = false,
    .cutRadios = true,
    .heaters = true,
    .dotSizes = true,
};

}  // namespace

CPrPgStrObMimakiJV3::CPrPgStrObMimakiJV3(CStrObMimakiJV3* object) : CPrPgStrObMimakiMCommand(object, kLayout) {}

IMPLEMENT_PAGE_FACTORY(CPrPgStrObMimakiJV3, CStrObMimakiJV3, 0)
