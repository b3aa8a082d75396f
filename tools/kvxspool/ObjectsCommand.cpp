// kvxspool objects FILE: per sequence section, each object's class, version
// and fields by name.
#include "Command.h"
#include "FieldJson.h"
#include "JobFile.h"

#include <kvxspooldata/spooldata/Record.h>

#include <iostream>

namespace kvxspool {

namespace {

// Filled in by the CLI bindings, then read by RunObjects.
struct ObjectsOptions {
  std::string file;
  IterationOptions iteration;
  bool json = false;
};

// Builds one of three shapes. A null object gives an "unknown" marker. Record version 0 means no
// field description, so version and fields are null. Otherwise there is a version and a list of
// fields with name, type, the version each field appears in, and value.
Json ObjectToJson(CStrOb* object, const std::string& className) {
  if (!object) return Json{{"class", className}, {"unknown", true}};
  Json entry = {{"class", className}};
  int version = object->RecordVersion();
  if (version == 0) {
    entry["version"] = nullptr;
    entry["fields"] = nullptr;
    return entry;
  }
  entry["version"] = version;
  Json fields = Json::array();
  for (const kvx::FieldValue& field : kvx::DumpFields(*object)) {
    fields.push_back(Json{{"name", field.name},
                          {"type", kvx::FieldTypeName(field.type)},
                          {"since", field.since},
                          {"value", FieldValueToJson(field)}});
  }
  entry["fields"] = fields;
  return entry;
}

// Prints the three shapes ObjectToJson builds, checked in the same order.
void PrintObject(const Json& entry) {
  if (entry.contains("unknown")) {
    std::cout << "  " << entry["class"].get<std::string>() << ": unknown class\n";
    return;
  }
  std::cout << "  " << entry["class"].get<std::string>();
  if (entry["version"].is_null()) {
    std::cout << " (fields not described)\n";
    return;
  }
  std::cout << " version " << entry["version"].get<int>() << '\n';
  for (const Json& field : entry["fields"]) {
    // The replace handler turns invalid UTF-8 in a value into replacement characters rather than
    // throwing mid-listing.
    std::cout << "    " << field["name"].get<std::string>() << " = "
              << field["value"].dump(-1, ' ', false, Json::error_handler_t::replace) << "  ("
              << field["type"].get<std::string>() << ")\n";
  }
}

int RunObjects(const ObjectsOptions& options) {
  std::unique_ptr<JobFile> job = JobFile::Open(options.file);
  Json sections = Json::array();
  // Non-sequence sections are skipped. ForEachSection's result tells whether the job's end was
  // reached.
  bool ended = job->ForEachSection(options.iteration, [&](IReadSectionInfo& section,
                                                         const SpoolSectionHeaderFields& header) {
    if (!section.IsSequence()) return;
    Json objects = Json::array();
    job->ForEachObject(section, header, [&](CStrOb* object, const std::string& className) {
      objects.push_back(ObjectToJson(object, className));
    });
    // The same entry serves both outputs. In JSON mode entries are collected and printed once at
    // the end; in text mode each section prints as soon as it is read.
    Json entry = {{"offset", header.offset}, {"kind", header.kind}, {"counter", header.counter}, {"objects", objects}};
    if (options.json) {
      sections.push_back(entry);
    } else {
      std::cout << "section " << header.offset << " (kind " << header.kind << ", counter " << header.counter
                << "): " << objects.size() << (objects.size() == 1 ? " object\n" : " objects\n");
      for (const Json& object : objects) PrintObject(object);
    }
  });
  if (options.json) std::cout << sections.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
  // The note comes after the output when iteration stopped before the job's end.
  if (!ended) NoteGrowingJob(*job);
  return kExitOk;
}

}  // namespace

CommandSetup AddObjectsCommand(CLI::App& app) {
  // Shared so that the option bindings and the returned run closure both point at the same options
  // after this function returns.
  auto options = std::make_shared<ObjectsOptions>();
  CLI::App* command = app.add_subcommand(
      "objects", "List each sequence section's objects: class, version and fields by name");
  command->add_option("FILE", options->file, "The spool file")->required();
  AddIterationOptions(*command, options->iteration);
  command->add_flag("--json", options->json, "Print a JSON array with one object per sequence section");
  return {command, [options] { return RunObjects(*options); }};
}

}  // namespace kvxspool
