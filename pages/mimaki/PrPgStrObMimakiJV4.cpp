#include <kvxspooldata/pages/mimaki/PrPgStrObMimakiJV4.h>

#include <kvxspooldata/devices/mimaki/StrObMimakiJV4.h>
#include <kvxspooldata/pages/PageFactory.h>

namespace {

constexpr kvx::mimaki::MCommandPageLayout kLayout = {
    .dialogId = CPrPgStrObMimakiJV4::IDD,
    .journal = true,
    .autocutChecks = true,
    .inkList = true,
    .cutRadios = false,
    .heaters = false,
    .dotSizes = false,
};

}  // namespace

CPrPgStrObMimakiJV4::CPrPgStrObMimakiJV4(CStrObMimakiJV4* object) : CPrPgStrObMimakiMCommand(object, kLayout) {}

IMPLEMENT_PAGE_FACTORY(CPrPgStrObMimakiJV4, CStrObMimakiJV4, 0)
