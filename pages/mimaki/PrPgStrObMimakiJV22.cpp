/*
 * Registers the shared M-command page for JV22 objects, with a layout that journals changes and
 * uses autocut check boxes. The ink list, cut radios, heaters and dot sizes are left out.
 */
#include <kvxspooldata/pages/mimaki/PrPgStrObMimakiJV22.h>

#include <kvxspooldata/devices/mimaki/StrObMimakiJV22.h>
#include <kvxspooldata/pages/PageFactory.h>

namespace {

constexpr kvx::mimaki::MCommandPageLayout kLayout = {
    .dialogId = CPrPgStrObMimakiJV22::IDD,
    .journal = true,
    .autocutChecks = true,
    .inkList = false,
    .cutRadios = false,
    .heaters = false,
    .dotSizes = false,
};

}  // namespace

CPrPgStrObMimakiJV22::CPrPgStrObMimakiJV22(CStrObMimakiJV22* object) : CPrPgStrObMimakiMCommand(object, kLayout) {}

IMPLEMENT_PAGE_FACTORY(CPrPgStrObMimakiJV22, CStrObMimakiJV22, 0)
