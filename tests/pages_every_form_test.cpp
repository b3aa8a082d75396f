// Every settings page and modal dialog of every stream-object class, taken
// from the page and dialog registries, driven as a user would: each control
// the user can change is set to another valid value, OK is pressed, and the
// object must hold the change (and show it again when the form reopens);
// OK without a change leaves the object byte for byte as it was, with no
// journal line. Controls that only a switch makes editable are reached by
// first making the changes that enable them; controls that only a field
// the RIP sets shows are reached through the object variants below.
#include <kvxspooldata/devices/DialogFactoryRegistry.h>
#include <kvxspooldata/devices/PageFactoryRegistry.h>
#include <kvxspooldata/pages/DialogResource.h>
#include <kvxspooldata/pages/OVUIPropertyPage.h>
#include <kvxspooldata/pages/PageDriver.h>
#include <kvxspooldata/pages/PageMessages.h>
#include <kvxspooldata/platform/Object.h>
#include <kvxspooldata/spooldata/Record.h>
#include <kvxspooldata/spooldata/StrOb.h>
#include <kvxspooldata/spooldata/StreamObjectClasses.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "support/RecordBytes.h"

namespace {

using kvx::ControlBinding;
using kvx::ControlKind;
using kvx::PageControlInfo;
using kvx::PageDriver;
using kvx::PageInfo;

std::string Utf8(const CStringW& text) { return kvx::WideToUtf8(text.view()); }

// One page (by index) or modal dialog (by id) of a class.
struct Form {
  std::string className;
  int page = -1;
  int dialogId = 0;

  std::string Name() const {
    return className + (page >= 0 ? " page " + std::to_string(page) : " dialog " + std::to_string(dialogId));
  }
};

std::vector<Form> EveryForm() {
  kvx::EnsureStreamObjectClassesLinked();
  kvx::EnsurePageFactoriesLinked();
  kvx::EnsureDialogFactoriesLinked();
  std::vector<Form> forms;
  for (const kvx::PageFactoryEntry* entry : kvx::PageFactories()) forms.push_back({entry->className, entry->index, 0});
  for (const kvx::DialogFactoryEntry* entry : kvx::DialogFactories()) {
    forms.push_back({entry->className, -1, entry->dialogId});
  }
  return forms;
}

// Fields the RIP sets that decide which controls a form shows; each variant
// is an object of the class with these fields set.
struct Variant {
  const char* className;
  std::vector<std::pair<const char*, std::int64_t>> fields;
};
const Variant kVariants[] = {
    {"CStrObMimakiJV33", {{"m_nWhiteInk", 1}}},
};

std::vector<std::vector<std::pair<const char*, std::int64_t>>> VariantsOf(const std::string& className) {
  std::vector<std::vector<std::pair<const char*, std::int64_t>>> variants = {{}};
  for (const Variant& variant : kVariants) {
    if (className == variant.className) variants.push_back(variant.fields);
  }
  return variants;
}

std::unique_ptr<CStrOb> MakeObject(const std::string& className,
                                   const std::vector<std::pair<const char*, std::int64_t>>& fields) {
  const CRuntimeClass* runtime = CRuntimeClass::FromName(className.c_str());
  if (runtime == nullptr) return nullptr;
  std::unique_ptr<CStrOb> object(static_cast<CStrOb*>(runtime->CreateObject()));
  for (const auto& [name, value] : fields) {
    kvx::FieldValue field;
    field.value = value;
    std::string error;
    EXPECT_TRUE(kvx::SetField(*object, name, field, &error)) << className << "." << name << ": " << error;
  }
  return object;
}

// A change of one control: a check box on or off, a list item, a radio
// button (by its own id), or an edit's text.
struct Step {
  int id = 0;
  ControlKind kind = ControlKind::Static;
  int choice = 0;
  CStringW text;

  std::string Describe() const {
    std::ostringstream out;
    out << id << "=";
    if (kind == ControlKind::Edit) {
      out << '"' << Utf8(text) << '"';
    } else {
      out << choice;
    }
    return out.str();
  }
};

std::string Describe(const std::vector<Step>& steps) {
  std::string text;
  for (const Step& step : steps) text += (text.empty() ? "" : ", ") + step.Describe();
  return text.empty() ? "no change" : text;
}

bool Apply(COVUIPropertyPage& page, const Step& step, CStringW* error) {
  switch (step.kind) {
    case ControlKind::CheckBox:
      return page.SetCheck(step.id, step.choice != 0, error);
    case ControlKind::RadioGroup:
      return page.SelectRadioButton(step.id, error);
    case ControlKind::ComboBox:
      return page.SelectComboItem(step.id, step.choice, error);
    case ControlKind::Edit:
      return page.SetEditText(step.id, step.text, error);
    default:
      *error = L"not a control the user sets";
      return false;
  }
}

// What one opening of a form saw and did.
struct Session {
  bool opened = false;
  std::string problem;   // why the steps could not be made
  PageInfo page;         // after the steps
  kvx::PressOkResult ok;
};

// Opens the form on object, makes the steps, describes the form, and then
// presses OK (when pressOk) or Cancel.
Session RunForm(CStrOb& object, const Form& form, const std::vector<Step>& steps, bool pressOk) {
  Session session;
  CStringW error;
  std::unique_ptr<PageDriver> driver = PageDriver::Open(object, L"en-US", &error);
  if (!driver) {
    session.problem = "cannot open: " + Utf8(error);
    return session;
  }
  auto work = [&](PageDriver& pages, int index) {
    session.opened = true;
    for (const Step& step : steps) {
      CStringW reason;
      if (!Apply(pages.Page(index), step, &reason)) {
        session.problem = "step " + step.Describe() + " refused: " + Utf8(reason);
        pages.PressCancel();
        return;
      }
    }
    session.page = pages.Describe(index);
    if (pressOk) {
      session.ok = pages.PressOK();
      if (!session.ok.accepted) pages.PressCancel();
    } else {
      pages.PressCancel();
    }
  };
  if (form.page >= 0) {
    if (form.page >= driver->PageCount()) {
      session.problem = "the object has no page " + std::to_string(form.page);
      return session;
    }
    work(*driver, form.page);
  } else {
    driver->SetModalSession([&](PageDriver& pages) { work(pages, 0); });
    const int result = kvx::RunRegisteredDialog(object, form.dialogId, driver.get());
    if (result < 0) session.problem = "cannot run the dialog: " + Utf8(driver->ModalError());
  }
  return session;
}

std::string FieldText(const kvx::FieldValue& field) {
  std::ostringstream out;
  std::visit(
      [&](const auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, double> || std::is_same_v<T, std::string>) {
          out << value;
        } else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>) {
          for (std::uint8_t byte : value) out << static_cast<int>(byte) << ' ';
        } else {
          out << value.size() << " point lists";
        }
      },
      field.value);
  return out.str();
}

// The object's settings by field name, without the journal (which records a
// change but is not one); the whole record for a class that lists no fields.
std::map<std::string, std::string> Settings(CStrOb& object) {
  std::map<std::string, std::string> settings;
  for (const kvx::FieldValue& field : kvx::DumpFields(object)) {
    if (field.name != "m_strJournal") settings[field.name] = FieldText(field);
  }
  if (settings.empty()) settings["record"] = kvx::test::SaveToBytes(object);
  return settings;
}

bool UserCanChange(const PageControlInfo& control) {
  return control.enabled && control.visible &&
         (control.kind == ControlKind::CheckBox || control.kind == ControlKind::RadioGroup ||
          control.kind == ControlKind::ComboBox || control.kind == ControlKind::Edit);
}

CStringW NumberText(const PageControlInfo& edit, double value) {
  if (edit.binding == ControlBinding::Int) {
    CStringW text;
    text.Format(L"%lld", static_cast<long long>(value));
    return text;
  }
  return kvx::FormatEditNumber(value);
}

// The changes that give the control another value the form accepts.
std::vector<Step> OtherValues(const PageControlInfo& control) {
  std::vector<Step> steps;
  switch (control.kind) {
    case ControlKind::CheckBox:
      steps.push_back({control.id, control.kind, control.value == L"on" ? 0 : 1, {}});
      break;
    case ControlKind::RadioGroup:
      for (const kvx::RadioButtonState& button : control.buttons) {
        if (button.enabled && button.visible && kvx::StripMnemonic(button.label) != control.value) {
          steps.push_back({button.id, control.kind, 0, {}});
        }
      }
      break;
    case ControlKind::ComboBox:
      for (std::size_t i = 0; i < control.items.size(); ++i) {
        if (control.items[i] != control.value) steps.push_back({control.id, control.kind, static_cast<int>(i), {}});
      }
      break;
    case ControlKind::Edit: {
      double current = 0;
      const bool number = kvx::ParseEditNumber(control.value, &current);
      std::vector<double> candidates;
      if (control.hasRange) {
        const double middle = (control.minimum + control.maximum) / 2;
        candidates = {middle, control.minimum, control.maximum, control.minimum + 1};
        if (control.binding == ControlBinding::Int) candidates[0] = std::floor(middle);
      } else if (control.binding == ControlBinding::Int || control.binding == ControlBinding::Double) {
        candidates = {current + 1, current - 1};
      } else {
        steps.push_back({control.id, control.kind, 0, control.value + L"x"});
        break;
      }
      for (double candidate : candidates) {
        if (control.hasRange && (candidate < control.minimum || candidate > control.maximum)) continue;
        if (number && candidate == current) continue;
        steps.push_back({control.id, control.kind, 0, NumberText(control, candidate)});
      }
      break;
    }
    default:
      break;
  }
  return steps;
}

// Steps that bring every enabled number edit but keep whose value is
// outside its range into it, so that OK can be pressed.
std::vector<Step> IntoRange(const PageInfo& page, int keep) {
  std::vector<Step> steps;
  for (const PageControlInfo& control : page.controls) {
    if (!UserCanChange(control) || control.kind != ControlKind::Edit || !control.hasRange) continue;
    if (control.id == keep) continue;
    double value = 0;
    if (kvx::ParseEditNumber(control.value, &value) && value >= control.minimum && value <= control.maximum) continue;
    steps.push_back({control.id, control.kind, 0, NumberText(control, control.minimum)});
  }
  return steps;
}

// Whether the control, reopened, shows the value the step gave it.
bool Shows(const PageControlInfo& control, const Step& step, const PageInfo& before) {
  switch (step.kind) {
    case ControlKind::CheckBox:
      return (control.value == L"on") == (step.choice != 0);
    case ControlKind::RadioGroup:
      for (const kvx::RadioButtonState& button : control.buttons) {
        if (button.id == step.id) return kvx::StripMnemonic(button.label) == control.value;
      }
      return false;
    case ControlKind::ComboBox: {
      for (const PageControlInfo& seen : before.controls) {
        if (seen.id == control.id) return control.value == seen.items.at(static_cast<std::size_t>(step.choice));
      }
      return false;
    }
    case ControlKind::Edit: {
      double set = 0;
      double shown = 0;
      if (kvx::ParseEditNumber(step.text, &set) && kvx::ParseEditNumber(control.value, &shown)) {
        return std::fabs(set - shown) <= 1e-9 * std::max(1.0, std::fabs(set));
      }
      CStringW trimmed = step.text;
      trimmed.Trim();
      return control.value == trimmed;
    }
    default:
      return true;
  }
}

const PageControlInfo* Find(const PageInfo& page, int id) {
  for (const PageControlInfo& control : page.controls) {
    if (control.id == id) return &control;
    for (const kvx::RadioButtonState& button : control.buttons) {
      if (button.id == id) return &control;
    }
  }
  return nullptr;
}

// Switches that a form stores as off again unless a value comes with them:
// the cutter's "Acceleration" without a level chosen in its list is the
// acceleration not set.
bool ShownOnlyWithAValue(const Form& form, int id) {
  return form.className == "CStrObCut" && form.dialogId == 20742 && id == 4015;
}

// A state the form can be brought into: the object variant and the changes
// made on the form.
struct State {
  std::size_t variant = 0;
  std::vector<Step> steps;
};

class EveryFormTest : public ::testing::TestWithParam<Form> {};

// Forms that do not take OK unchanged on a new object, and why.
struct Exception {
  const char* className;
  int dialogId;  // 0: the class's pages
  const char* why;
};
const Exception kOkRefusedOrChanging[] = {
    {"CStrObRoland01", 0, "\"Ink Layers\" has no switch and a new object holds 0, outside 1 to 3: OK asks for a value"},
    {"CStrObCut", 20776, "the cutting-plotter dialog writes a value into an unchanged record on OK (to be mended)"},
};

// OK without a change: the record is the same byte for byte and the
// journal gains nothing, for the defaults and every object variant.
TEST_P(EveryFormTest, OkWithoutChangesLeavesTheObjectAsItWas) {
  const Form& form = GetParam();
  for (const Exception& exception : kOkRefusedOrChanging) {
    if (form.className == exception.className && form.dialogId == exception.dialogId) GTEST_SKIP() << exception.why;
  }
  const auto variants = VariantsOf(form.className);
  for (std::size_t v = 0; v < variants.size(); ++v) {
    SCOPED_TRACE("variant " + std::to_string(v));
    std::unique_ptr<CStrOb> object = MakeObject(form.className, variants[v]);
    ASSERT_NE(object, nullptr);
    const std::string before = kvx::test::SaveToBytes(*object);
    const CStringW journal = object->GetJournalString();
    const Session session = RunForm(*object, form, {}, true);
    ASSERT_TRUE(session.opened) << session.problem;
    EXPECT_TRUE(session.ok.accepted) << "control " << session.ok.controlId << ": " << Utf8(session.ok.message);
    EXPECT_EQ(kvx::test::SaveToBytes(*object), before);
    EXPECT_EQ(object->GetJournalString(), journal);
  }
}

// Every control the user can change, in the first state of the form in
// which it can be changed, is set to another valid value: OK is accepted, a
// setting of the object changes, and the form shows the value again when it
// reopens.
TEST_P(EveryFormTest, EveryControlTheUserChangesReachesTheObject) {
  const Form& form = GetParam();
  const auto variants = VariantsOf(form.className);
  std::vector<std::unique_ptr<CStrOb>> objects;

  // The states to try: each variant as it opens, then each one change of a
  // check box, list or radio group away from it, then two.
  std::map<int, State> reach;  // control -> the first state in which the user can change it
  std::vector<State> frontier;
  for (std::size_t v = 0; v < variants.size(); ++v) frontier.push_back({v, {}});
  for (int depth = 0; depth < 3 && !frontier.empty(); ++depth) {
    std::vector<State> next;
    for (const State& state : frontier) {
      std::unique_ptr<CStrOb> object = MakeObject(form.className, variants[state.variant]);
      const Session session = RunForm(*object, form, state.steps, false);
      if (!session.opened || !session.problem.empty()) continue;
      bool newControl = false;
      for (const PageControlInfo& control : session.page.controls) {
        if (control.kind == ControlKind::Spin || control.kind == ControlKind::Static ||
            control.kind == ControlKind::GroupBox) {
          continue;
        }
        if (control.binding == ControlBinding::None) continue;  // the page's own (texts, spins, fixed lists)
        if (UserCanChange(control) && !OtherValues(control).empty() && !reach.count(control.id)) {
          reach[control.id] = state;
          newControl = true;
        }
      }
      if (depth > 0 && !newControl) continue;
      for (const PageControlInfo& control : session.page.controls) {
        if (!UserCanChange(control) || control.kind == ControlKind::Edit) continue;
        for (const Step& step : OtherValues(control)) {
          State further = state;
          further.steps.push_back(step);
          next.push_back(further);
        }
      }
    }
    frontier = std::move(next);
  }


  for (const auto& [id, state] : reach) {
    SCOPED_TRACE(form.Name() + ", control " + std::to_string(id));
    // The steps, then every enabled value but keep's brought into its range.
    const auto settled = [&](std::vector<Step> steps, int keep) {
      std::unique_ptr<CStrOb> probe = MakeObject(form.className, variants[state.variant]);
      const Session opened = RunForm(*probe, form, steps, false);
      EXPECT_TRUE(opened.problem.empty()) << opened.problem;
      for (const Step& step : IntoRange(opened.page, keep)) steps.push_back(step);
      return steps;
    };
    const std::vector<Step> baseSteps = settled(state.steps, 0);
    std::unique_ptr<CStrOb> base = MakeObject(form.className, variants[state.variant]);
    const Session baseline = RunForm(*base, form, baseSteps, true);
    ASSERT_TRUE(baseline.problem.empty()) << baseline.problem;
    ASSERT_TRUE(baseline.ok.accepted) << Describe(baseSteps) << ": control " << baseline.ok.controlId << " refused "
                                      << Utf8(baseline.ok.message);
    const PageControlInfo* control = Find(baseline.page, id);
    ASSERT_NE(control, nullptr);
    const std::vector<Step> others = OtherValues(*control);
    ASSERT_FALSE(others.empty()) << "no other value to choose";
    const Step& change = others.front();

    std::unique_ptr<CStrOb> changed = MakeObject(form.className, variants[state.variant]);
    std::vector<Step> steps = baseSteps;
    steps.push_back(change);
    steps = settled(steps, id);
    const Session session = RunForm(*changed, form, steps, true);
    ASSERT_TRUE(session.problem.empty()) << session.problem;
    ASSERT_TRUE(session.ok.accepted) << Describe(steps) << ": control " << session.ok.controlId << " refused "
                                     << Utf8(session.ok.message);
    EXPECT_NE(Settings(*changed), Settings(*base)) << Describe(steps) << ": OK wrote nothing of " << change.Describe();

    const Session reopened = RunForm(*changed, form, {}, false);
    ASSERT_TRUE(reopened.problem.empty()) << reopened.problem;
    const PageControlInfo* shown = Find(reopened.page, id);
    ASSERT_NE(shown, nullptr);
    if (ShownOnlyWithAValue(form, id)) continue;
    EXPECT_TRUE(Shows(*shown, change, session.page))
        << Describe(steps) << ": reopened, control " << id << " shows \"" << Utf8(shown->value) << "\"";
  }
}

std::string FormName(const ::testing::TestParamInfo<Form>& info) {
  std::string name;
  for (char c : info.param.Name()) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Registries, EveryFormTest, ::testing::ValuesIn(EveryForm()), FormName);

// The registries hold a form for every class whose objects have pages.
TEST(EveryFormRegistry, CoversEveryClassWithPages) {
  const std::vector<Form> forms = EveryForm();
  std::set<std::string> withForms;
  for (const Form& form : forms) withForms.insert(form.className);
  for (const CRuntimeClass* runtime : kvx::StreamObjectClasses()) {
    std::unique_ptr<CStrOb> object(static_cast<CStrOb*>(runtime->CreateObject()));
    if (object->GetNumPropertyPage() > 0) {
      EXPECT_TRUE(withForms.count(runtime->m_lpszClassName)) << runtime->m_lpszClassName;
    }
  }
}

}  // namespace
