/*
 * Loads dialog descriptions from JSON files under the resource folder and checks them strictly.
 * LoadDialogResource picks the file by id and language, with a fallback language when the file
 * cannot be opened. ParseDialogResource reads it into a DialogResource, and CheckReferences
 * requires unique ids and resolvable references. Every problem is returned as error text: checks
 * throw ResourceError internally, and it is caught, together with JSON library errors, in
 * ParseDialogResource.
 */
#include <kvxspooldata/pages/DialogResource.h>

#include <kvxspooldata/platform/StringTable.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

namespace kvx {
namespace {

using nlohmann::json;

// Dialog files are small; anything larger is not one.
constexpr std::streamoff kMaxResourceFileSize = 1 << 20;

struct KindName {
  ControlKind kind;
  const char* name;
};
// Maps JSON kind names to kinds in both directions: ReadKind searches by name and ControlKindName
// by kind.
constexpr KindName kKindNames[] = {
    {ControlKind::Static, "static"}, {ControlKind::GroupBox, "group"}, {ControlKind::CheckBox, "check"},
    {ControlKind::RadioGroup, "radio"}, {ControlKind::ComboBox, "combo"}, {ControlKind::Edit, "edit"},
    {ControlKind::Spin, "spin"},
};

// Thrown inside the parser; turned into the error text.
struct ResourceError {
  std::string text;
};

[[noreturn]] void Refuse(const std::string& text) { throw ResourceError{text}; }

// Every key must be allowed, so a misspelled key such as "lable" is refused rather than silently
// ignored.
void CheckKeys(const json& object, std::initializer_list<const char*> allowed, const std::string& where) {
  for (const auto& [key, value] : object.items()) {
    if (std::none_of(allowed.begin(), allowed.end(), [&](const char* name) { return key == name; })) {
      Refuse(where + ": unknown key \"" + key + "\"");
    }
  }
}

// The key must be a JSON integer; 3.0 is refused as not a whole number. 0 and values above 65535
// are refused, which leaves 0 free to mean "no reference".
int ReadId(const json& object, const char* key, const std::string& where) {
  auto it = object.find(key);
  if (it == object.end()) Refuse(where + ": \"" + key + "\" is missing");
  if (!it->is_number_integer()) Refuse(where + ": \"" + key + "\" is not a whole number");
  const auto value = it->get<long long>();
  if (value <= 0 || value > 0xFFFF) Refuse(where + ": \"" + key + "\" is not an id from 1 to 65535");
  return static_cast<int>(value);
}

// A missing key gives empty text; only a key of the wrong type is refused.
CStringW ReadText(const json& object, const char* key, const std::string& where) {
  auto it = object.find(key);
  if (it == object.end()) return CStringW();
  if (!it->is_string()) Refuse(where + ": \"" + key + "\" is not a text");
  return CStringW(Utf8ToWide(it->get<std::string>()));
}

ControlKind ReadKind(const json& object, const std::string& where) {
  auto it = object.find("kind");
  if (it == object.end() || !it->is_string()) Refuse(where + ": \"kind\" is missing");
  const std::string name = it->get<std::string>();
  for (const KindName& entry : kKindNames) {
    if (name == entry.name) return entry.kind;
  }
  // Refuse never returns, so no return is needed after it.
  Refuse(where + ": unknown kind \"" + name + "\"");
}

ControlResource ReadControl(const json& object, const std::string& where) {
  if (!object.is_object()) Refuse(where + ": not an object");
  ControlResource control;
  control.kind = ReadKind(object, where);
  switch (control.kind) {
    case ControlKind::Static:
    case ControlKind::GroupBox:
    case ControlKind::CheckBox:
      CheckKeys(object, {"id", "kind", "label"}, where);
      control.id = ReadId(object, "id", where);
      control.label = ReadText(object, "label", where);
      break;
    case ControlKind::Edit:
      CheckKeys(object, {"id", "kind", "labelledBy"}, where);
      control.id = ReadId(object, "id", where);
      // Optional; when absent, labelledBy stays 0 and the control is unlabelled.
      if (object.contains("labelledBy")) control.labelledBy = ReadId(object, "labelledBy", where);
      break;
    case ControlKind::Spin:
      CheckKeys(object, {"id", "kind", "buddy"}, where);
      control.id = ReadId(object, "id", where);
      // A spin control must name a buddy; CheckReferences later requires that buddy to be an edit.
      control.buddy = ReadId(object, "buddy", where);
      break;
    case ControlKind::ComboBox: {
      CheckKeys(object, {"id", "kind", "labelledBy", "items"}, where);
      control.id = ReadId(object, "id", where);
      if (object.contains("labelledBy")) control.labelledBy = ReadId(object, "labelledBy", where);
      auto items = object.find("items");
      if (items != object.end()) {
        if (!items->is_array()) Refuse(where + ": \"items\" is not a list");
        for (const json& item : *items) {
          if (!item.is_string()) Refuse(where + ": an item is not a text");
          control.items.emplace_back(Utf8ToWide(item.get<std::string>()));
        }
      }
      break;
    }
    case ControlKind::RadioGroup: {
      // A radio group has no "id" key; its buttons carry the ids.
      CheckKeys(object, {"kind", "labelledBy", "buttons"}, where);
      if (object.contains("labelledBy")) control.labelledBy = ReadId(object, "labelledBy", where);
      auto buttons = object.find("buttons");
      if (buttons == object.end() || !buttons->is_array() || buttons->empty()) {
        Refuse(where + ": a radio group needs a list of buttons");
      }
      for (const json& button : *buttons) {
        const std::string buttonWhere = where + " button";
        if (!button.is_object()) Refuse(buttonWhere + ": not an object");
        CheckKeys(button, {"id", "label"}, buttonWhere);
        control.buttons.push_back({ReadId(button, "id", buttonWhere), ReadText(button, "label", buttonWhere)});
      }
      // The group takes its first button's id; the check above ensures there is at least one
      // button.
      control.id = control.buttons.front().id;
      break;
    }
  }
  return control;
}

// The id set holds every control id and every radio button id. A group's own id equals its first
// button's id, so it is not inserted twice. kinds is keyed by each control's id, so a spin's buddy
// is looked up there.
void CheckReferences(const DialogResource& dialog) {
  std::set<int> ids;
  std::map<int, ControlKind> kinds;
  for (const ControlResource& control : dialog.controls) {
    if (control.kind == ControlKind::RadioGroup) {
      for (const RadioButtonResource& button : control.buttons) {
        if (!ids.insert(button.id).second) Refuse("id " + std::to_string(button.id) + " is used twice");
      }
    } else if (!ids.insert(control.id).second) {
      Refuse("id " + std::to_string(control.id) + " is used twice");
    }
    kinds[control.id] = control.kind;
  }
  for (const ControlResource& control : dialog.controls) {
    // labelledBy may name any id in the set, including a radio button.
    if (control.labelledBy != 0 && ids.count(control.labelledBy) == 0) {
      Refuse("control " + std::to_string(control.id) + " is labelled by a control that does not exist");
    }
    if (control.kind == ControlKind::Spin) {
      auto buddy = kinds.find(control.buddy);
      if (buddy == kinds.end() || buddy->second != ControlKind::Edit) {
        Refuse("spin " + std::to_string(control.id) + " has no edit as its buddy");
      }
    }
  }
}

std::string ToUtf8(const CStringW& text) { return WideToUtf8(text.view()); }

bool IsResourceLanguage(const CStringW& language) {
  const auto& languages = ResourceLanguages();
  return std::find(languages.begin(), languages.end(), language) != languages.end();
}

// Reads a whole file of at most kMaxResourceFileSize bytes; false when it
// cannot be opened or is too large.
bool ReadSmallFile(const CStringW& path, std::string* content, CStringW* error) {
  // Opened at the end, so tellg gives the file size.
  std::ifstream file(ToUtf8(path), std::ios::binary | std::ios::ate);
  // Returns false with no error text, which tells the caller the file could not be opened, unlike
  // a file that is too large.
  if (!file) return false;
  const std::streamoff size = file.tellg();
  if (size < 0 || size > kMaxResourceFileSize) {
    if (error) *error = path + L": the file is too large for a dialog resource";
    return false;
  }
  file.seekg(0);
  content->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace

const char* ControlKindName(ControlKind kind) {
  for (const KindName& entry : kKindNames) {
    if (entry.kind == kind) return entry.name;
  }
  return "?";
}

// *out is assigned only on success, so a failed parse leaves it unchanged.
bool ParseDialogResource(std::string_view text, DialogResource* out, CStringW* error) {
  try {
    const json root = json::parse(text.begin(), text.end());
    if (!root.is_object()) Refuse("the resource is not a JSON object");
    CheckKeys(root, {"id", "caption", "controls"}, "dialog");
    DialogResource dialog;
    dialog.id = ReadId(root, "id", "dialog");
    dialog.caption = ReadText(root, "caption", "dialog");
    auto controls = root.find("controls");
    if (controls == root.end() || !controls->is_array()) Refuse("dialog: \"controls\" is not a list");
    for (std::size_t i = 0; i < controls->size(); ++i) {
      // Controls are numbered from 1 in error messages.
      dialog.controls.push_back(ReadControl((*controls)[i], "control #" + std::to_string(i + 1)));
    }
    CheckReferences(dialog);
    *out = std::move(dialog);
    return true;
  } catch (const ResourceError& refused) {
    if (error) *error = CStringW(Utf8ToWide(refused.text));
  } catch (const json::exception& bad) {
    if (error) *error = CStringW(Utf8ToWide(bad.what()));
  }
  return false;
}

CStringW DialogResourcePath(int id, const CStringW& language) {
  CStringW path;
  // For example, id 101 with language "de" gives "<folder>/dialogs/de/101.json".
  path.Format(L"%s/dialogs/%s/%d.json", ResourceFolder().GetString(), language.GetString(), id);
  return path;
}

bool LoadDialogResource(int id, const CStringW& language, DialogResource* out, CStringW* error) {
  // The language names a folder: only the twelve known tags may do so.
  if (!IsResourceLanguage(language)) {
    if (error) *error = L"unknown resource language \"" + language + L"\"";
    return false;
  }
  std::string content;
  CStringW path = DialogResourcePath(id, language);
  CStringW readError;
  if (!ReadSmallFile(path, &content, &readError)) {
    // The fallback language is tried only when a file of another language could not be opened. A
    // file that is too large fails at once.
    if (!readError.IsEmpty() || language == kFallbackLanguage) {
      if (error) *error = readError.IsEmpty() ? L"cannot read " + path : readError;
      return false;
    }
    path = DialogResourcePath(id, kFallbackLanguage);
    if (!ReadSmallFile(path, &content, &readError)) {
      if (error) *error = readError.IsEmpty() ? L"cannot read " + path : readError;
      return false;
    }
  }
  CStringW parseError;
  DialogResource dialog;
  if (!ParseDialogResource(content, &dialog, &parseError)) {
    if (error) *error = path + L": " + parseError;
    return false;
  }
  // The file's own id must match the one requested, so a misnamed file is refused.
  if (dialog.id != id) {
    if (error) error->Format(L"%s: holds dialog %d instead of %d", path.GetString(), dialog.id, id);
    return false;
  }
  *out = std::move(dialog);
  return true;
}

// A single '&' is dropped and "&&" becomes '&'. For example, "&Save && Exit" becomes "Save &
// Exit", and a trailing lone '&' disappears.
CStringW StripMnemonic(const CStringW& label) {
  CStringW plain;
  const std::wstring& text = label.str();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'&') {
      if (i + 1 < text.size() && text[i + 1] == L'&') {
        plain += L'&';
        ++i;
      }
      continue;
    }
    plain += text[i];
  }
  return plain;
}

}  // namespace kvx
