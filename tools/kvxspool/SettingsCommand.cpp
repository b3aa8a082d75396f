// kvxspool settings FILE --object N: shows an object's settings pages (or
// its modal settings dialog) and their controls; with --set and --ok applies
// values through the pages as a user at the property sheet would, prints the
// change journal and writes the job again with the changed object (--out).
#include "Command.h"
#include "FieldJson.h"
#include "JobCopy.h"
#include "JobDescription.h"
#include "JobFile.h"
#include "Language.h"
#include "TextWidth.h"
#include "ToolPrompt.h"

#include <kvxspooldata/pages/PageDriver.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace kvxspool {

namespace {

// Filled by CLI11 in AddSettingsCommand. --object is required and checked as non-negative, so
// object no longer holds -1 when RunSettings runs. unit defaults to inches.
struct SettingsOptions {
  std::string file;
  int object = -1;
  std::vector<std::string> sets;
  bool ok = false;
  std::string out;
  std::string language;  // empty: the locale's
  std::string unit = "in";
  bool json = false;
};

std::string Utf8(const CStringW& text) { return kvx::WideToUtf8(text.view()); }

// The object chosen by number, with where it was found.
struct FoundObject {
  // Null when the record's class is unknown to the library; FindObject fails the job in that case
  // rather than returning it.
  std::unique_ptr<CStrOb> object;
  std::string className;
  std::uint64_t sectionOffset = 0;
};

// Counts the owned objects of sequence sections only, in forward order, with one index that runs
// across sections. With sections of 3 and 2 objects, wanted 4 is the second object of the second
// section. Once index passes wanted, later sections are skipped. Iteration still runs to the end,
// so a missing object reports the full count: a job of 2 objects asked for object 5 fails with
// "the job has 2 objects, counted from 0".
FoundObject FindObject(JobFile& job, int wanted) {
  FoundObject found;
  int index = 0;
  bool ended = job.ForEachSection(IterationOptions{}, [&](IReadSectionInfo& section,
                                                        const SpoolSectionHeaderFields& header) {
    if (!section.IsSequence() || index > wanted) return;
    job.ForEachOwnedObject(section, header, [&](std::unique_ptr<CStrOb>& object, const std::string& className) {
      if (index++ != wanted) return;
      found.object = std::move(object);
      found.className = className;
      found.sectionOffset = header.offset;
      if (!found.object) {
        FailJob(job.Path() + ": object " + std::to_string(wanted) + " is a record of class " + className +
                ", which this library does not know");
      }
    });
  });
  if (!found.object) {
    // When ForEachSection reports that it did not reach the end, the count covers only what could
    // be read so far.
    std::string more = ended ? "" : " so far (the job is still being written)";
    FailUsage(job.Path() + ": no object " + std::to_string(wanted) + ": the job has " + std::to_string(index) +
              (index == 1 ? " object" : " objects") + more + ", counted from 0");
  }
  return found;
}

// A message box that a page shows while it is edited (a warning about a
// setting): nobody is asked; the text is printed as a note and the first
// button is the answer, as a user reading it would press OK.
class NotePrompt : public kvx::IPrompt {
 public:
  int MessageBox(const CStringW& text, const CStringW&, UINT type) override {
    const std::string message = Utf8(text);
    notes.push_back(message);
    std::cerr << "kvxspool: note: " << message << '\n';
    // The low four bits of type select the button set. A yes/no box answers IDYES and every other
    // box answers IDOK.
    return (type & 0x0F) == kvx::MB_YESNO ? kvx::IDYES : kvx::IDOK;
  }
  std::vector<std::string> notes;
};

// A range limit as the listing shows it: whole numbers in full
// ("2147483647", not "2.14748e+09"), others to 15 significant digits, with a
// decimal point whatever the locale.
std::string FormatNumber(double value) {
  CStringA text;
  // %.15g keeps up to 15 significant digits without an exponent where it fits. 2147483647 has 10
  // digits and prints whole; 0.1 prints as 0.1.
  text.Format("%.15g", value);
  return text.str();
}

// items is always an array, empty when the control has none. item_data is added only when present,
// and range is null without limits. For a spin control the generic range is replaced by the spin
// bounds and its buddy is added. PrintPages relies on "buddy" appearing only there.
Json ControlToJson(const kvx::PageControlInfo& control) {
  Json entry = {{"id", control.id},
                {"kind", Utf8(control.kindName)},
                {"label", Utf8(control.label)},
                {"value", Utf8(control.value)},
                {"enabled", control.enabled},
                {"visible", control.visible}};
  Json items = Json::array();
  for (const CStringW& item : control.items) items.push_back(Utf8(item));
  entry["items"] = items;
  if (!control.itemData.empty()) entry["item_data"] = control.itemData;
  entry["range"] = control.hasRange ? Json{{"min", control.minimum}, {"max", control.maximum}} : Json(nullptr);
  if (control.kind == kvx::ControlKind::Spin) {
    entry["buddy"] = control.buddy;
    entry["range"] = Json{{"min", control.spinLower}, {"max", control.spinUpper}};
  }
  return entry;
}

// Runs inside the session after the --set values, so the listing shows the controls as the sets
// left them.
Json PagesToJson(kvx::PageDriver& driver) {
  Json pages = Json::array();
  for (int index = 0; index < driver.PageCount(); ++index) {
    kvx::PageInfo page = driver.Describe(index);
    Json controls = Json::array();
    for (const kvx::PageControlInfo& control : page.controls) controls.push_back(ControlToJson(control));
    pages.push_back(
        Json{{"index", page.index}, {"dialog", page.dialogId}, {"caption", Utf8(page.caption)}, {"controls", controls}});
  }
  return pages;
}

// One line per control in aligned columns: id, kind, label, then the value
// and what else the control has. Widths are measured in terminal columns, so
// labels in any script line up.
void PrintPages(const Json& pages) {
  // With no pages the loop below prints nothing more.
  if (pages.empty()) std::cout << "no settings pages\n";
  for (const Json& page : pages) {
    std::cout << "page " << page["index"].get<int>() << ": " << page["caption"].get<std::string>() << " (dialog "
              << page["dialog"].get<unsigned>() << ")\n";
    // The first pass measures each column in terminal columns. The label column is 2 wider to hold
    // the quotes added in the second pass.
    int idWidth = 0;
    int kindWidth = 0;
    int labelWidth = 0;
    for (const Json& control : page["controls"]) {
      idWidth = std::max(idWidth, DisplayWidth(std::to_string(control["id"].get<int>())));
      kindWidth = std::max(kindWidth, DisplayWidth(control["kind"].get<std::string>()));
      labelWidth = std::max(labelWidth, DisplayWidth(control["label"].get<std::string>()) + 2);
    }
    for (const Json& control : page["controls"]) {
      const std::string kind = control["kind"].get<std::string>();
      std::string line = "  " + PadToWidth(std::to_string(control["id"].get<int>()), idWidth) + "  " +
                         PadToWidth(kind, kindWidth) + "  " +
                         PadToWidth("\"" + control["label"].get<std::string>() + "\"", labelWidth);
      // These kinds have no value worth showing, so their lines carry no "=" column.
      if (kind != "static" && kind != "group" && kind != "spin") {
        line += "  = \"" + control["value"].get<std::string>() + "\"";
      }
      if (!control["range"].is_null()) {
        line += "  range " + FormatNumber(control["range"]["min"].get<double>()) + ".." +
                FormatNumber(control["range"]["max"].get<double>());
      }
      if (control.contains("buddy")) line += "  steps " + std::to_string(control["buddy"].get<int>());
      if (!control["items"].empty()) {
        line += "  items:";
        const char* separator = " ";
        const bool withData = control.contains("item_data");
        for (std::size_t i = 0; i < control["items"].size(); ++i) {
          line += separator + control["items"][i].get<std::string>();
          if (withData) line += " [" + std::to_string(control["item_data"][i].get<int>()) + "]";
          separator = " | ";
        }
      }
      if (!control["enabled"].get<bool>()) line += "  [disabled]";
      if (!control["visible"].get<bool>()) line += "  [hidden]";
      // Drops the padding left when the label is the last column, so lines never end in spaces.
      line.erase(line.find_last_not_of(' ') + 1);
      std::cout << line << '\n';
    }
  }
}

// The journal with line ends as the platform writes them.
std::string JournalText(const CStringW& journal) {
  // Drops only the \r of a \r\n pair; a lone \r is kept. "a\r\nb" becomes "a\nb".
  std::string text = Utf8(journal);
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

bool SameFile(const std::string& a, const std::string& b) {
  // Compares device and inode, so another path to the same file is also caught. If either stat
  // fails, for example because --out does not exist yet, the files count as different.
  struct stat first{}, second{};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

// Returns empty for a page out of range or an id not found; the refusal message then says "a
// value".
std::string ControlLabel(kvx::PageDriver& driver, int page, int id) {
  if (page < 0 || page >= driver.PageCount()) return std::string();
  for (const kvx::PageControlInfo& control : driver.Describe(page).controls) {
    if (control.id == id) return Utf8(control.label);
  }
  return std::string();
}

// Puts the edited object in place of record number wanted of the copy.
void ReplaceObject(JobDescription& copy, int wanted, std::unique_ptr<CStrOb> object, const std::string& className) {
  // Counts records across the copy's sections in order, matching the number given to --object.
  // Clearing recordBody leaves the handed-over object as the record's only content.
  int index = 0;
  for (SectionDescription& section : copy.sections) {
    for (ObjectDescription& record : section.objects) {
      if (index++ != wanted) continue;
      record.className = className;
      record.recordBody.clear();
      record.object = std::move(object);
      return;
    }
  }
  FailJob("object " + std::to_string(wanted) + " is not in the copy of the job");
}

int RunSettings(SettingsOptions& options) {
  // Both usage checks run before the job is opened, so a bad command line reads nothing.
  if (!options.out.empty() && !options.ok) {
    FailUsage("--out needs --ok: without --ok nothing is applied, so there is nothing to write");
  }
  if (!options.out.empty() && SameFile(options.file, options.out)) {
    FailUsage(options.out + ": is the job being read; give a new file to --out");
  }
  std::unique_ptr<JobFile> job = JobFile::Open(options.file);
  FoundObject found = FindObject(*job, options.object);
  const std::string where = options.file + ": object " + std::to_string(options.object) + " (" + found.className + ")";

  // NotePrompt is installed for as long as promptScope lives, so message boxes raised while pages
  // are edited or OK is pressed become notes.
  const CStringW language = UseLanguage(options.language);
  auto notePrompt = std::make_shared<NotePrompt>();
  ScopedPrompt promptScope(notePrompt);
  CStringW error;
  // A null driver means failure, and error then holds the reason.
  std::unique_ptr<kvx::PageDriver> driver =
      kvx::PageDriver::Open(*found.object, language, CStringW(kvx::Utf8ToWide(options.unit)), &error);
  if (!driver) FailJob(where + ": the settings pages cannot be opened: " + Utf8(error));

  // Built up front with false and null placeholders that later steps fill in. Both the listing and
  // the applied paths print this same object.
  Json report = {{"file", options.file},
                 {"object", options.object},
                 {"class", found.className},
                 {"section_offset", found.sectionOffset},
                 {"language", Utf8(language)},
                 {"modal", false},
                 {"pages", Json::array()},
                 {"applied", false},
                 {"journal", nullptr},
                 {"out", nullptr}};

  // What the user does on the pages, or on the object's modal dialog while
  // it is open: the changes, the listing, and OK when asked for.
  kvx::PressOkResult result;
  std::string refusedLabel;
  // Sets are applied in the order given. Each splits at its first '=', so "Width=a=b" sets "Width"
  // to "a=b" and "Width=" sets an empty value; a missing '=' or an empty label is a usage error.
  // The listing is taken after the sets, and OK is pressed only with --ok.
  const auto session = [&](kvx::PageDriver& pages) {
    for (const std::string& set : options.sets) {
      const std::size_t equals = set.find('=');
      if (equals == std::string::npos || equals == 0) FailUsage("--set " + set + ": expected LABEL_OR_ID=VALUE");
      const std::string target = set.substr(0, equals);
      const std::string value = set.substr(equals + 1);
      CStringW reason;
      if (!pages.SetValue(CStringW(kvx::Utf8ToWide(target)), CStringW(kvx::Utf8ToWide(value)), &reason)) {
        FailUsage(where + ": --set " + set + ": " + Utf8(reason));
      }
    }
    report["pages"] = PagesToJson(pages);
    // Without --ok, result keeps its default and is never read.
    if (!options.ok) return;
    result = pages.PressOK();
    // The refused control's label is kept for the error message, since pages may no longer be
    // usable after the session.
    if (!result.accepted) refusedLabel = ControlLabel(pages, result.page, result.controlId);
  };

  // An object without pages may offer a modal dialog instead; the driver is
  // the window it opens from, and the session runs while it is open.
  bool modal = false;
  // An object without pages may open a modal dialog. The session is registered first so it runs
  // while that dialog is open, and ModalDialogsRun tells whether a dialog actually ran. A modal
  // error counts only when one did.
  if (driver->PageCount() == 0) {
    driver->SetModalSession(session);
    found.object->ModalDialog(driver.get());
    modal = driver->ModalDialogsRun() > 0;
    if (modal && !driver->ModalError().IsEmpty()) {
      FailJob(where + ": the settings dialog cannot be opened: " + Utf8(driver->ModalError()));
    }
  }
  if (!modal) {
    // An object with neither pages nor dialog can still be listed, which prints "no settings
    // pages", but it cannot take --set or --ok.
    if (driver->PageCount() == 0 && (!options.sets.empty() || options.ok)) {
      FailUsage(where + ": has no settings pages");
    }
    session(*driver);
  }
  report["modal"] = modal;

  // stdout is flushed before the stderr warning so the two appear in order on a shared terminal.
  if (!options.ok) {
    report["notes"] = notePrompt->notes;
    if (options.json) {
      std::cout << report.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
    } else {
      std::cout << "object " << options.object << ": " << found.className << " (section at offset "
                << found.sectionOffset << ")\n";
      if (modal) std::cout << "settings in a modal dialog:\n";
      PrintPages(report["pages"]);
    }
    if (!options.sets.empty()) {
      std::cout.flush();
      std::cerr << "kvxspool: nothing applied: the values were set on the pages only; give --ok (and --out) to "
                   "apply them\n";
    }
    return kExitOk;
  }

  if (!result.accepted) {
    FailJob(where + ": the " + (modal ? "dialog" : "page") + " refused " +
            (refusedLabel.empty() ? "a value" : "\"" + refusedLabel + "\"") + ": " + Utf8(result.message));
  }
  // The journal is read before found.object is moved into the copy below; after the move the
  // object would be gone.
  const CStringW journal = found.object->GetJournalString();

  if (!options.out.empty()) {
    // The whole job is read for copying, the edited object takes the place of its record, and the
    // copy is written to --out.
    JobDescription copy = ReadJobForCopy(*job);
    ReplaceObject(copy, options.object, std::move(found.object), found.className);
    WriteJob(copy, options.out);
    report["out"] = options.out;
  }
  report["applied"] = true;
  report["journal"] = Utf8(journal);
  report["notes"] = notePrompt->notes;

  if (options.json) {
    std::cout << report.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
    return kExitOk;
  }
  std::cout << "applied to object " << options.object << ": " << found.className << '\n';
  std::string text = JournalText(journal);
  if (text.empty()) {
    std::cout << "journal: no changes\n";
  } else {
    // text is non-empty here, so back() is valid. A newline is added only when the journal lacks a
    // final one.
    std::cout << "journal:\n" << text << (text.back() == '\n' ? "" : "\n");
  }
  if (!options.out.empty()) {
    std::cout << "wrote " << options.out << '\n';
  } else {
    std::cout.flush();
    std::cerr << "kvxspool: no --out given: the changed object was not written\n";
  }
  return kExitOk;
}

}  // namespace

// options is shared with the run lambda because CLI11 writes into it at parse time and the command
// runs later.
CommandSetup AddSettingsCommand(CLI::App& app) {
  auto options = std::make_shared<SettingsOptions>();
  CLI::App* command = app.add_subcommand(
      "settings", "Show an object's settings pages and controls; change them and write the job anew");
  command->add_option("FILE", options->file, "The spool file")->required();
  command
      ->add_option("--object", options->object,
                   "The object: the records of the job's sequence sections counted from 0 in forward iteration "
                   "order, as \"kvxspool objects\" lists them")
      ->required()
      ->check(CLI::NonNegativeNumber);
  // Each --set takes exactly one value, so give the flag once per control.
  command->add_option("--set", options->sets,
                      "LABEL_OR_ID=VALUE: set a control by its label or id, as a user would (repeatable; applied "
                      "in the order given, so switch a setting on before giving its value)")
      ->allow_extra_args(false);
  command->add_flag("--ok", options->ok,
                    "Press OK: the pages check and apply the values; the change journal is printed (it is not "
                    "stored in the job). Without --ok nothing is applied");
  command->add_option("--out", options->out,
                      "With --ok: write a new job file, a copy of FILE with this object's record saved anew");
  AddLanguageOption(command, &options->language, "the pages");
  // ignore_case means "MM" is accepted, and "inch" passes the check alongside the units the help
  // lists.
  command->add_option("--unit", options->unit,
                      "The unit in which pages show lengths: in, mm, cm, m, pt or ft (default in)")
      ->check(CLI::IsMember({"in", "inch", "mm", "cm", "m", "pt", "ft"}, CLI::ignore_case));
  command->add_flag("--json", options->json,
                    "Print one JSON object: file, object, class, section_offset, language, modal, pages, applied, "
                    "journal, out, notes");
  return {command, [options] { return RunSettings(*options); }};
}

}  // namespace kvxspool
