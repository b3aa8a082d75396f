/*
 * Checks a folder of translated resources against the English ones and returns one problem text
 * per mismatch. Checker first reads the English dialog files, then for each resource language
 * other than the fallback compares its string table, each English dialog and its page messages,
 * and finally looks for files that no language reads. Texts are compared by emptiness and by their
 * placeholder sequence; dialogs also by control count, ids, kinds, labelling, buddies, items and
 * radio buttons. tag_ holds the language being checked and prefixes every problem, so each step
 * sets it before reporting.
 */
#include "support/ResourceCompleteness.h"

#include <kvxspooldata/pages/DialogResource.h>
#include <kvxspooldata/pages/PageMessages.h>
#include <kvxspooldata/platform/StringTable.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace kvxtest {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string Utf8(const CStringW& text) { return kvx::WideToUtf8(text.view()); }

// The placeholders as a reader of the problem sees them: "%s \n %s".
std::string PlaceholderList(const CStringW& text) {
  // Newlines and carriage returns inside a placeholder are shown escaped so each problem stays on
  // one line; placeholders are joined by single spaces, so both their order and their count matter
  // when two lists are compared.
  std::string list;
  for (const std::wstring& placeholder : kvx::TextPlaceholders(text.view())) {
    std::string shown;
    for (wchar_t c : placeholder) {
      if (c == L'\n') {
        shown += "\\n";
      } else if (c == L'\r') {
        shown += "\\r";
      } else {
        shown += kvx::WideToUtf8(std::wstring(1, c));
      }
    }
    list += (list.empty() ? "" : " ") + shown;
  }
  return list;
}

class Checker {
 public:
  explicit Checker(fs::path folder) : folder_(std::move(folder)) {}

  // LoadEnglishDialogs runs first because CheckDialogs and CheckNoStrayFiles both compare against
  // english_.
  std::vector<std::string> Run() {
    LoadEnglishDialogs();
    for (const CStringW& language : kvx::ResourceLanguages()) {
      // The fallback language is the reference the others are compared with, so it is not checked
      // against itself.
      if (language == kvx::kFallbackLanguage) continue;
      tag_ = Utf8(language);
      CheckStringTable();
      CheckDialogs();
      CheckPageMessages();
    }
    CheckNoStrayFiles();
    return problems_;
  }

 private:
  // Every problem carries the current tag_, so it names whichever language was set last.
  void Problem(const std::string& where, const std::string& what) {
    problems_.push_back(tag_ + ": " + where + ": " + what);
  }

  // A translated text against its English one.
  void CheckText(const std::string& where, const CStringW& english, const CStringW& text) {
    // An empty translation of an empty English text passes; an empty one for non-empty English is
    // reported once, without the placeholder comparison.
    if (text.IsEmpty() && !english.IsEmpty()) {
      Problem(where, "empty, English has \"" + Utf8(english) + "\"");
      return;
    }
    const std::string expected = PlaceholderList(english);
    const std::string found = PlaceholderList(text);
    if (found != expected) {
      Problem(where, "placeholders \"" + found + "\" differ from English \"" + expected + "\"");
    }
  }

  // The JSON object in a file, or nothing (with a problem) when it is
  // missing or not an object.
  bool ReadObject(const fs::path& path, const std::string& where, json* out) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
      Problem(where, "missing (" + path.string() + ")");
      return false;
    }
    *out = json::parse(file, nullptr, /*allow_exceptions=*/false);
    if (!out->is_object()) {
      Problem(where, "not a JSON object (" + path.string() + ")");
      return false;
    }
    return true;
  }

  void CheckStringTable() {
    json table;
    if (!ReadObject(folder_ / "strings" / (tag_ + ".json"), "string table", &table)) return;
    std::set<int> present;
    for (const auto& [key, value] : table.items()) {
      // atoi plus the round trip through to_string rejects signs, leading zeros and trailing text:
      // "012" parses to 12, which prints as "12", so the key is reported.
      const int id = std::atoi(key.c_str());
      if (std::to_string(id) != key || id < kvx::kFirstStringId || id > kvx::kLastStringId) {
        Problem("string table", "key \"" + key + "\" is not a string ID from " + std::to_string(kvx::kFirstStringId) +
                                    " to " + std::to_string(kvx::kLastStringId));
        continue;
      }
      const std::string where = "string " + key;
      if (!value.is_string()) {
        Problem(where, "not a text");
        continue;
      }
      present.insert(id);
      // The translation is compared with the fallback language's string of the same id.
      CheckText(where, kvx::LoadString(id, kvx::kFallbackLanguage), CStringW(kvx::Utf8ToWide(value.get<std::string>())));
    }
    // Every id in the range must appear; a key rejected above or a non-text value does not count
    // as present.
    for (int id = kvx::kFirstStringId; id <= kvx::kLastStringId; ++id) {
      if (present.count(id) == 0) Problem("string " + std::to_string(id), "missing");
    }
  }

  // The dialog in a file; false (with a problem) when it cannot be used.
  bool ReadDialog(const fs::path& path, int id, const std::string& where, kvx::DialogResource* dialog) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
      Problem(where, "missing (" + path.string() + ")");
      return false;
    }
    std::ostringstream content;
    content << file.rdbuf();
    CStringW error;
    if (!kvx::ParseDialogResource(content.str(), dialog, &error)) {
      Problem(where, Utf8(error));
      return false;
    }
    // A file whose content names another id is reported and its dialog is not used.
    if (dialog->id != id) {
      Problem(where, "the file holds dialog " + std::to_string(dialog->id));
      return false;
    }
    return true;
  }

  void LoadEnglishDialogs() {
    // Set to the fallback language so problems in the English dialogs carry its tag.
    tag_ = Utf8(kvx::kFallbackLanguage);
    std::error_code error;
    // With the error_code form a missing folder gives an empty loop instead of an exception,
    // leaving english_ empty.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_ / "dialogs" / tag_, error)) {
      const int id = DialogIdOf(entry.path());
      if (id == 0) continue;
      kvx::DialogResource dialog;
      if (ReadDialog(entry.path(), id, "dialog " + std::to_string(id), &dialog)) english_[id] = std::move(dialog);
    }
  }

  // The id a dialog file is named after, 0 for another file.
  static int DialogIdOf(const fs::path& path) {
    const std::string stem = path.stem().string();
    const int id = std::atoi(stem.c_str());
    // "12.json" gives 12, while "012.json", "0.json" and "12.txt" give 0.
    return path.extension() == ".json" && id > 0 && std::to_string(id) == stem ? id : 0;
  }

  void CheckDialogs() {
    for (const auto& [id, english] : english_) {
      const std::string where = "dialog " + std::to_string(id);
      kvx::DialogResource dialog;
      // Only dialogs English has are looked for; a missing translation is reported and the next
      // dialog is checked.
      if (!ReadDialog(folder_ / "dialogs" / tag_ / (std::to_string(id) + ".json"), id, where, &dialog)) continue;
      CheckText(where + ": caption", english.caption, dialog.caption);
      if (dialog.controls.size() != english.controls.size()) {
        Problem(where, std::to_string(dialog.controls.size()) + " controls, English has " +
                           std::to_string(english.controls.size()));
      }
      // Controls are compared by position up to the shorter list, so after an inserted control
      // each later one may also report an id or kind mismatch.
      const std::size_t common = std::min(dialog.controls.size(), english.controls.size());
      for (std::size_t i = 0; i < common; ++i) CheckControl(where, english.controls[i], dialog.controls[i], i);
    }
  }

  void CheckControl(const std::string& dialogWhere, const kvx::ControlResource& english,
                    const kvx::ControlResource& control, std::size_t index) {
    const std::string where = dialogWhere + ": control " + std::to_string(english.id);
    // A different id or kind at this position ends this control's checks, since its label and
    // items would belong to another control.
    if (control.id != english.id || control.kind != english.kind) {
      Problem(dialogWhere, "control #" + std::to_string(index + 1) + " is " + kvx::ControlKindName(control.kind) +
                               " " + std::to_string(control.id) + ", English has " +
                               kvx::ControlKindName(english.kind) + " " + std::to_string(english.id));
      return;
    }
    if (control.labelledBy != english.labelledBy) {
      Problem(where, "labelled by " + std::to_string(control.labelledBy) + ", English by " +
                         std::to_string(english.labelledBy));
    }
    if (control.buddy != english.buddy) {
      Problem(where, "buddy " + std::to_string(control.buddy) + ", English has " + std::to_string(english.buddy));
    }
    CheckText(where + ": label", english.label, control.label);
    if (control.items.size() != english.items.size()) {
      Problem(where, std::to_string(control.items.size()) + " items, English has " +
                         std::to_string(english.items.size()));
    }
    for (std::size_t i = 0; i < std::min(control.items.size(), english.items.size()); ++i) {
      CheckText(where + ": item " + std::to_string(i), english.items[i], control.items[i]);
    }
    if (control.buttons.size() != english.buttons.size()) {
      Problem(where, std::to_string(control.buttons.size()) + " radio buttons, English has " +
                         std::to_string(english.buttons.size()));
    }
    for (std::size_t i = 0; i < std::min(control.buttons.size(), english.buttons.size()); ++i) {
      const std::string buttonWhere = dialogWhere + ": radio button " + std::to_string(english.buttons[i].id);
      // Radio buttons are also matched by position; a different id skips the label comparison for
      // that button.
      if (control.buttons[i].id != english.buttons[i].id) {
        Problem(buttonWhere, "has id " + std::to_string(control.buttons[i].id) + " in this language");
        continue;
      }
      CheckText(buttonWhere, english.buttons[i].label, control.buttons[i].label);
    }
  }

  void CheckPageMessages() {
    json messages;
    if (!ReadObject(folder_ / "dialogs" / tag_ / "messages.json", "page messages", &messages)) return;
    std::set<std::string> known;
    // Keys come from the library's list of page messages; each must be present as a text, and keys
    // the list lacks are reported below.
    for (const kvx::PageMessageText& message : kvx::PageMessageTexts()) {
      known.insert(message.key);
      const std::string where = std::string("page message \"") + message.key + "\"";
      auto text = messages.find(message.key);
      if (text == messages.end()) {
        Problem(where, "missing");
      } else if (!text->is_string()) {
        Problem(where, "not a text");
      } else {
        CheckText(where, message.english, CStringW(kvx::Utf8ToWide(text->get<std::string>())));
      }
    }
    for (const auto& item : messages.items()) {
      if (known.count(item.key()) == 0) Problem("page messages", "unknown key \"" + item.key() + "\"");
    }
  }

  // Files that no language is read from: a dialog only a translation has, a
  // folder or table of a language that is not one of the twelve, an English
  // string table (English is built in).
  void CheckNoStrayFiles() {
    std::set<std::string> tags;
    for (const CStringW& language : kvx::ResourceLanguages()) tags.insert(Utf8(language));
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_ / "strings", error)) {
      if (entry.path().extension() != ".json") continue;
      // The file's stem becomes the tag so the problem names the language the file stands for.
      tag_ = entry.path().stem().string();
      if (tag_ == Utf8(kvx::kFallbackLanguage)) {
        Problem("string table", "English is built into the library; this file is never read");
      } else if (tags.count(tag_) == 0) {
        Problem("string table", "not one of the twelve languages");
      }
    }
    for (const fs::directory_entry& folder : fs::directory_iterator(folder_ / "dialogs", error)) {
      // A dialog folder is named after its language, so its name is the tag.
      tag_ = folder.path().filename().string();
      if (tags.count(tag_) == 0) {
        Problem("dialogs", "not one of the twelve languages");
        continue;
      }
      for (const fs::directory_entry& entry : fs::directory_iterator(folder.path(), error)) {
        const int id = DialogIdOf(entry.path());
        // English dialog files are skipped because english_ was built from them; in other folders
        // a dialog id with no English counterpart is reported.
        if (id != 0 && english_.count(id) == 0 && tag_ != Utf8(kvx::kFallbackLanguage)) {
          Problem("dialog " + std::to_string(id), "has no English dialog");
        }
      }
    }
  }

  // The resource root; string tables lie under strings, dialogs and page messages under
  // dialogs/<tag>.
  fs::path folder_;
  std::string tag_;
  // English dialogs by id, filled by LoadEnglishDialogs and only read afterwards.
  std::map<int, kvx::DialogResource> english_;
  // Problems in the order they were found, returned by Run.
  std::vector<std::string> problems_;
};

}  // namespace

std::vector<std::string> CheckResourceCompleteness(const std::filesystem::path& folder) {
  // A new Checker per call, so no tag, dialogs or problems carry over between folders.
  return Checker(folder).Run();
}

}  // namespace kvxtest
