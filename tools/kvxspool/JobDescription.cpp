/*
 * Turns a JSON job description into a spool file in two passes over the same document.
 * ReadJobDescription streams the file once through DescriptionReader, checking every key and value
 * and counting the sections without keeping them. WriteJob then hands the result to JobWriter,
 * which creates the file and writes the job-level items. For a description read from a file it
 * parses the sections a second time and writes each one as it is parsed; a description with an
 * empty path supplies its sections in memory instead. Faults in the description go through
 * FailUsage with file and JSON location, container failures through FailJob with the output path
 * and cause.
 */
#include "JobDescription.h"

#include "Command.h"
#include "FieldJson.h"
#include "Hex.h"
#include "LibraryError.h"

#include <kvxspooldata/spooldata/Record.h>
#include <kvxspooldata/spooldata/SpoolData.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <set>

namespace kvxspool {

namespace {

// Reads one description, keeping its path and folder for messages and for
// the files it names.
class DescriptionReader {
 public:
  // folder_ keeps the trailing slash, so Resolve can prefix it directly: "jobs/a.json" gives
  // "jobs/", and a bare "a.json" gives an empty folder, leaving relative names relative to the
  // working directory.
  explicit DescriptionReader(std::string path) : path_(std::move(path)) {
    std::size_t slash = path_.rfind('/');
    folder_ = slash == std::string::npos ? std::string() : path_.substr(0, slash + 1);
  }

  // Parses the description as a stream: each element of "sections" goes to
  // visit as soon as it is read and is then dropped, so the memory does not
  // grow with the number of sections. Returns the rest of the document.
  Json Stream(const std::function<void(const Json& section, std::size_t index)>& visit) const {
    std::ifstream in(path_);
    if (!in) FailUsage(path_ + ": " + std::strerror(errno));
    bool inSections = false;
    std::size_t index = 0;
    // The parser callback watches the top level for the key "sections". When an element directly
    // inside that array is finished, it passes the element to visit with its index and returns
    // false so the parser discards it. Events deeper inside an element return true, so the element
    // is complete when visit sees it.
    const Json::parser_callback_t callback = [&](int depth, Json::parse_event_t event, Json& parsed) {
      if (depth == 1 && event == Json::parse_event_t::key) inSections = parsed == "sections";
      // inSections stays set until the next top-level key, so only depth-2 events that belong to
      // the sections array reach visit.
      if (!inSections || depth != 2) return true;
      // value covers a scalar element, so a section given as a number or string still reaches
      // visit and is rejected there.
      const bool elementEnds = event == Json::parse_event_t::object_end ||
                               event == Json::parse_event_t::array_end || event == Json::parse_event_t::value;
      if (!elementEnds) return true;
      visit(parsed, index++);
      return false;
    };
    try {
      // The returned document still holds every other top-level key; the section elements were
      // discarded as they were visited.
      return Json::parse(in, callback);
    } catch (const Json::parse_error& error) {
      FailUsage(path_ + ": not valid JSON: " + error.what());
    }
  }

  // Checks the whole description; the sections are checked and counted, not
  // kept (WriteJob reads them again, one at a time).
  JobDescription Read() {
    JobDescription job;
    job.path = path_;
    // Each section is fully checked here, so bad section input fails before any output file is
    // created.
    Json root = Stream([&](const Json& section, std::size_t index) {
      Section(section, "sections[" + std::to_string(index) + "]");
      ++job.sectionCount;
    });
    // Checked after streaming, so a document whose top level is not an object is rejected even if
    // it parsed.
    if (!root.is_object()) Fail("", "expected a JSON object");
    // Unknown top-level keys are rejected, so a misspelt key fails instead of being ignored.
    CheckKeys(root, "", {"job_name", "comment", "properties", "part_size", "part_reserve", "section_counter",
                         "previews", "sections", "complete", "elapsed_ms"});

    if (root.contains("job_name")) job.jobName = String(root["job_name"], "job_name");
    if (root.contains("comment")) job.comment = String(root["comment"], "comment");
    if (root.contains("properties")) job.properties = Bytes(root["properties"], "properties");
    if (root.contains("part_size")) {
      // part_size must be at least 1; its relation to part_reserve is checked below, after both
      // are read.
      job.partSize = Integer(root["part_size"], "part_size", 1, std::numeric_limits<std::int64_t>::max());
    }
    if (root.contains("part_reserve")) {
      job.partReserve = static_cast<int>(
          Integer(root["part_reserve"], "part_reserve", 1, std::numeric_limits<int>::max()));
    }
    if (root.contains("section_counter")) {
      // section_counter accepts any int, negative values included; WriteJob applies it before the
      // first section.
      job.sectionCounter = static_cast<int>(Integer(root["section_counter"], "section_counter",
                                                    std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    if (root.contains("complete")) {
      if (!root["complete"].is_boolean()) Fail("complete", "expected true or false");
      job.complete = root["complete"].get<bool>();
    }
    if (root.contains("elapsed_ms")) {
      // elapsed_ms is passed unchanged to every EndSection call in WriteJob.
      job.elapsedMilliseconds =
          static_cast<int>(Integer(root["elapsed_ms"], "elapsed_ms", 0, std::numeric_limits<int>::max()));
    }
    if (root.contains("previews")) {
      const Json& previews = root["previews"];
      if (!previews.is_array()) Fail("previews", "expected an array");
      for (std::size_t i = 0; i < previews.size(); ++i) {
        job.previews.push_back(Preview(previews[i], "previews[" + std::to_string(i) + "]"));
      }
    }
    // Only the type is checked here; the elements were already checked one by one while streaming.
    if (root.contains("sections")) {
      if (!root["sections"].is_array()) Fail("sections", "expected an array");
    }
    if (job.partSize) {
      // When part_reserve is absent or not positive, the largest int stands for the default
      // reserve. Example: part_size 1000 with no part_reserve fails, since 1000 is not above
      // 2147483647.
      const std::int64_t reserve = job.partReserve > 0 ? job.partReserve : std::numeric_limits<int>::max();
      if (*job.partSize <= reserve) {
        Fail("part_size", "must be greater than part_reserve (" + std::to_string(reserve) +
                              (job.partReserve > 0 ? ")" : ", the default)"));
      }
    }
    // The complete flag is written when the last section ends, so a complete job with no sections
    // would have nowhere to carry it.
    if (job.complete && job.sectionCount == 0) {
      Fail("complete", "a complete job needs at least one section to carry the complete flag");
    }
    return job;
  }

  // Reads the sections again, in order, handing each to visit.
  void ForEachSection(std::size_t expected, const std::function<void(SectionDescription&, std::size_t)>& visit) {
    std::size_t count = 0;
    // The same element checks run again, so each section is parsed and validated a second time
    // just before it is written.
    Stream([&](const Json& value, std::size_t index) {
      SectionDescription section = Section(value, "sections[" + std::to_string(index) + "]");
      visit(section, index);
      ++count;
    });
    // A count that differs from the first pass means the file was edited between the two passes;
    // the sections already written stay in the output.
    if (count != expected) Fail("sections", "the description changed while the job was written");
  }

 private:
  // Fail never returns, so any code after a call to it is not reached; the location is left out of
  // the message when where is empty.
  [[noreturn]] void Fail(const std::string& where, const std::string& why) const {
    FailUsage(path_ + ": " + (where.empty() ? std::string() : where + ": ") + why);
  }

  void CheckKeys(const Json& object, const std::string& where, std::initializer_list<const char*> known) const {
    std::set<std::string> names(known.begin(), known.end());
    for (const auto& item : object.items()) {
      // Locations are joined with dots, e.g. "sections[2].objects[0].colour" for an unknown key
      // inside an object description.
      if (!names.count(item.key())) Fail(where.empty() ? item.key() : where + "." + item.key(), "unknown key");
    }
  }

  std::string String(const Json& value, const std::string& where) const {
    if (!value.is_string()) Fail(where, "expected a string");
    return value.get<std::string>();
  }

  std::int64_t Integer(const Json& value, const std::string& where, std::int64_t low, std::int64_t high) const {
    if (!value.is_number_integer()) Fail(where, "expected an integer");
    // Read before get<int64_t>, because a value above the int64 range would wrap to a negative
    // number when read as signed. Example: 18446744073709551615 fails as out of range instead of
    // becoming -1.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(high)) {
      Fail(where, "out of range");
    }
    std::int64_t number = value.get<std::int64_t>();
    // Both bounds are inclusive; callers pass the int or int64 limits when any value is allowed.
    if (number < low || number > high) {
      Fail(where, "out of range " + std::to_string(low) + " to " + std::to_string(high));
    }
    return number;
  }

  std::string Resolve(const std::string& file) const {
    // An absolute path is kept as it is; any other name, the empty name included, is taken
    // relative to the description's folder.
    if (!file.empty() && file[0] == '/') return file;
    return folder_ + file;
  }

  // {"hex": "..."}, {"text": "..."} or {"file": "..."}; a file is read whole.
  std::vector<std::uint8_t> Bytes(const Json& value, const std::string& where) const {
    // Exactly one key is allowed, so {"hex": ..., "text": ...} is rejected before either key is
    // read.
    if (!value.is_object() || value.size() != 1) Fail(where, "expected {\"hex\": ...}, {\"text\": ...} or {\"file\": ...}");
    if (value.contains("hex")) {
      auto bytes = FromHex(String(value["hex"], where + ".hex"));
      if (!bytes) Fail(where + ".hex", "not hexadecimal bytes");
      return *bytes;
    }
    if (value.contains("text")) {
      std::string text = String(value["text"], where + ".text");
      // The text's bytes are kept exactly as they are, with no terminator: {"text": "AB"} gives
      // the two bytes 0x41 0x42.
      return std::vector<std::uint8_t>(text.begin(), text.end());
    }
    if (value.contains("file")) {
      std::string file = Resolve(String(value["file"], where + ".file"));
      // Opened in binary mode so the bytes come through unchanged; the whole file is read into
      // memory.
      std::ifstream in(file, std::ios::binary);
      if (!in) Fail(where + ".file", file + ": " + std::strerror(errno));
      return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    Fail(where, "expected {\"hex\": ...}, {\"text\": ...} or {\"file\": ...}");
  }

  // A preview is either a BMP file, resolved like any other named file, or a solid colour block
  // built from its width, height and colour. Either factory reports its failure through error, and
  // that text becomes the message.
  PreviewBitmap Preview(const Json& value, const std::string& where) const {
    if (!value.is_object() || value.size() != 1) Fail(where, "expected {\"bmp\": FILE} or {\"solid\": {...}}");
    std::string error;
    std::optional<PreviewBitmap> bitmap;
    if (value.contains("bmp")) {
      bitmap = PreviewBitmap::FromBmpFile(Resolve(String(value["bmp"], where + ".bmp")), &error);
    } else if (value.contains("solid")) {
      const Json& solid = value["solid"];
      std::string at = where + ".solid";
      if (!solid.is_object()) Fail(at, "expected {\"width\": W, \"height\": H, \"color\": \"rrggbb\"}");
      CheckKeys(solid, at, {"width", "height", "color"});
      if (!solid.contains("width") || !solid.contains("height")) Fail(at, "width and height are required");
      // Width and height are each limited to 1 through 4096 pixels.
      int width = static_cast<int>(Integer(solid["width"], at + ".width", 1, 4096));
      int height = static_cast<int>(Integer(solid["height"], at + ".height", 1, 4096));
      // Without a colour the block is white, "ffffff".
      std::string colour = solid.contains("color") ? String(solid["color"], at + ".color") : "ffffff";
      // A leading '#' is allowed: "#ff8000" becomes "ff8000", which gives the bytes 255, 128 and 0
      // for red, green and blue.
      if (!colour.empty() && colour[0] == '#') colour.erase(0, 1);
      auto rgb = FromHex(colour);
      if (!rgb || rgb->size() != 3) Fail(at + ".color", "expected six hexadecimal digits rrggbb");
      bitmap = PreviewBitmap::Solid(width, height, (*rgb)[0], (*rgb)[1], (*rgb)[2], &error);
    } else {
      Fail(where, "expected {\"bmp\": FILE} or {\"solid\": {...}}");
    }
    if (!bitmap) Fail(where, error);
    return std::move(*bitmap);
  }

  // A section is raw when it has "data" and a sequence when it has "objects". kind and set_counter
  // are optional and accept any int.
  SectionDescription Section(const Json& value, const std::string& where) const {
    if (!value.is_object()) Fail(where, "expected an object");
    CheckKeys(value, where, {"kind", "set_counter", "data", "objects"});
    SectionDescription section;
    if (value.contains("kind")) {
      section.kind = static_cast<int>(
          Integer(value["kind"], where + ".kind", std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    if (value.contains("set_counter")) {
      section.setCounter = static_cast<int>(Integer(value["set_counter"], where + ".set_counter",
                                                    std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    // Both keys present or both missing compare equal, so this one test rejects each case.
    if (value.contains("data") == value.contains("objects")) {
      Fail(where, "give either \"data\" (a raw section) or \"objects\" (a sequence section)");
    }
    if (value.contains("data")) {
      const Json& data = value["data"];
      // Only a lone "file" key selects streaming; {"file": ...} with other keys falls through to
      // Bytes, which rejects it.
      if (data.is_object() && data.size() == 1 && data.contains("file")) {
        // Streamed while writing, so large data need not fit in memory.
        section.dataFile = Resolve(String(data["file"], where + ".data.file"));
        struct stat info{};
        // Here the file is only checked to exist and measured; CopyFile opens it again at write
        // time and takes its size afresh.
        if (::stat(section.dataFile.c_str(), &info) != 0) {
          Fail(where + ".data.file", section.dataFile + ": " + std::strerror(errno));
        }
        // A section's length must fit in 32 bits, so a file of 4294967296 bytes or more is
        // refused.
        if (static_cast<std::uint64_t>(info.st_size) > std::numeric_limits<std::uint32_t>::max()) {
          Fail(where + ".data.file", section.dataFile + ": larger than a section can hold (4 GiB - 1)");
        }
      } else {
        section.data = Bytes(data, where + ".data");
      }
      return section;
    }
    section.sequence = true;
    const Json& objects = value["objects"];
    if (!objects.is_array()) Fail(where + ".objects", "expected an array");
    for (std::size_t i = 0; i < objects.size(); ++i) {
      section.objects.push_back(Object(objects[i], where + ".objects[" + std::to_string(i) + "]"));
    }
    return section;
  }

  // An object is given either as its class name with a raw record body in record_hex, or as a
  // class known to this library, which is created and then filled from "fields".
  ObjectDescription Object(const Json& value, const std::string& where) const {
    if (!value.is_object()) Fail(where, "expected an object");
    CheckKeys(value, where, {"class", "fields", "record_hex"});
    if (!value.contains("class")) Fail(where, "\"class\" is required");
    ObjectDescription description;
    description.className = String(value["class"], where + ".class");
    if (description.className.empty()) Fail(where + ".class", "empty class name");
    if (value.contains("record_hex")) {
      // Only the record_hex form can be mixed with nothing else; with fields as well the object
      // would be ambiguous.
      if (value.contains("fields")) Fail(where, "give either \"fields\" or \"record_hex\"");
      auto body = FromHex(String(value["record_hex"], where + ".record_hex"));
      if (!body) Fail(where + ".record_hex", "not hexadecimal bytes");
      description.recordBody = std::move(*body);
      return description;
    }

    CRuntimeClass* runtimeClass = CRuntimeClass::FromName(description.className.c_str());
    // The class must be registered and derived from CStrOb, or the writer could not save it as a
    // stream object.
    if (!runtimeClass || !runtimeClass->IsDerivedFrom(RUNTIME_CLASS(CStrOb))) {
      Fail(where + ".class", "\"" + description.className +
                                 "\" is not a stream-object class of this library (a record of another class "
                                 "can be given with \"record_hex\")");
    }
    CObject* created = runtimeClass->CreateObject();
    // The created object is owned by description.object only after the cast succeeds; on failure
    // it is deleted here so it does not leak.
    description.object.reset(dynamic_cast<CStrOb*>(created));
    if (!description.object) {
      delete created;
      Fail(where + ".class", "\"" + description.className + "\" cannot be created");
    }
    // With no "fields" the object keeps the values CreateObject gave it.
    if (!value.contains("fields")) return description;

    const Json& fields = value["fields"];
    if (!fields.is_object()) Fail(where + ".fields", "expected an object of field names and values");
    // A record version of 0 is taken to mean the class lists no fields, so any non-empty fields
    // object is refused.
    if (description.object->RecordVersion() == 0 && !fields.empty()) {
      Fail(where + ".fields", description.className + " does not describe its fields; give \"record_hex\"");
    }
    // The field list, names and types, comes from the newly created object and is used to check
    // each given key.
    std::vector<kvx::FieldValue> known = kvx::DumpFields(*description.object);
    for (const auto& item : fields.items()) {
      std::string at = where + ".fields." + item.key();
      const kvx::FieldValue* field = nullptr;
      for (const kvx::FieldValue& candidate : known) {
        if (candidate.name == item.key()) field = &candidate;
      }
      if (!field) {
        std::string names;
        for (const kvx::FieldValue& candidate : known) names += (names.empty() ? "" : ", ") + candidate.name;
        Fail(at, "no such field in " + description.className + " (fields: " + names + ")");
      }
      std::string error;
      // The JSON value is converted according to the type of the field it names, and the type name
      // appears in the error message.
      std::optional<kvx::FieldValue> fieldValue = FieldValueFromJson(field->name, field->type, item.value(), &error);
      if (!fieldValue) Fail(at, error + " for a " + kvx::FieldTypeName(field->type) + " field");
      if (!kvx::SetField(*description.object, field->name, *fieldValue, &error)) Fail(at, error);
    }
    return description;
  }

  std::string path_;
  std::string folder_;
};

// Writes one job through a container, failing with the container's cause.
class JobWriter {
 public:
  // Each JobWriter writes exactly one file through its own container.
  explicit JobWriter(std::string out) : out_(std::move(out)), container_(CreateSpoolData()) {}

  void Write(JobDescription& job) {
    // The part size is passed to the container before the file is created.
    if (job.partSize) container_->SetPartSize(*job.partSize, job.partReserve);
    CStringW jobName(job.jobName.value_or(std::string()).c_str());
    CStringW path(out_.c_str());
    // An absent name is passed as null, while a name given as "" is passed as an empty string, so
    // the two cases stay different.
    Check(container_->Create(path.GetString(), job.jobName ? jobName.GetString() : nullptr), "creating the file");
    if (job.properties) {
      Check(container_->WriteProperties(job.properties->data(), static_cast<unsigned int>(job.properties->size())),
            "writing the property block");
    }
    if (job.comment) Check(container_->WriteJobComment(CStringW(job.comment->c_str())), "writing the comment");
    if (!job.previews.empty()) WritePreviews(job.previews);
    // The job-level counter applies before the first section; a section's own set_counter then
    // overrides it for that section.
    if (job.sectionCounter) container_->SetSectionCounter(*job.sectionCounter);
    // A description read from a file kept only its section count, while one built in memory has
    // its sections in job.sections.
    const std::size_t count = job.path.empty() ? job.sections.size() : job.sectionCount;
    const auto write = [&](SectionDescription& section, std::size_t i) {
      // Only the last section can carry the complete flag. Example: with 3 sections and complete
      // set, EndSection gets 1 for i = 2 and 0 for i = 0 and 1.
      bool last = i + 1 == count;
      WriteSection(section, "section " + std::to_string(i));
      Check(container_->EndSection(last && job.complete ? 1 : 0, job.elapsedMilliseconds),
            "ending section " + std::to_string(i));
    };
    if (job.path.empty()) {
      for (std::size_t i = 0; i < count; ++i) write(job.sections[i], i);
    } else {
      // Parses the description file again and writes each section as it arrives, so memory does
      // not grow with the number of sections.
      DescriptionReader(job.path).ForEachSection(count, write);
    }
  }

 private:
  // Any nonzero container result fails the job, naming the output file and the step.
  void Check(int error, const std::string& what) {
    if (error != 0) FailJob(out_ + ": " + what + ": " + ContainerCause(error));
  }

  std::string ContainerCause(int error) {
    // Codes 1 through 1000 with an operating system error recorded are described by that error's
    // text; every other failure uses the container's own error text.
    if (error >= 1 && error <= 1000 && container_->GetOsError() != 0) return std::strerror(container_->GetOsError());
    return kvx::WideToUtf8(container_->GetErrorText().view());
  }

  // The table size is set first, then each page by its index.
  void WritePreviews(std::vector<PreviewBitmap>& previews) {
    try {
      Check(container_->SetJobPagePreviewCount(static_cast<int>(previews.size())), "writing the preview table");
      for (std::size_t page = 0; page < previews.size(); ++page) {
        Check(container_->SetJobPagePreview(static_cast<int>(page), previews[page].Info()),
              "writing preview " + std::to_string(page));
      }
    } catch (const ToolError&) {
      // A ToolError is passed on unchanged, so a message from Check is not wrapped a second time.
      throw;
    } catch (...) {
      // Any other exception from the preview calls becomes a job failure with its description.
      FailJob(out_ + ": writing the previews: " + DescribeCurrentException());
    }
  }

  void WriteSection(SectionDescription& section, const std::string& what) {
    // The counter is set before the section begins, so the section gets the counter the
    // description asked for.
    if (section.setCounter) container_->SetSectionCounter(*section.setCounter);
    if (!section.sequence) {
      Check(container_->BeginSection(section.kind), "beginning " + what);
      CWriteByteStream* stream = container_->GetWriteByteStream();
      if (!stream) FailJob(out_ + ": " + what + ": no write stream");
      // A file is streamed into the section, in-memory bytes are written in one call, and empty
      // data writes nothing.
      if (!section.dataFile.empty()) {
        CopyFile(section.dataFile, what);
      } else if (!section.data.empty()) {
        stream->WriteBytes(section.data.data(), static_cast<unsigned int>(section.data.size()));
      }
      // The result of WriteBytes is not checked; the container's error state is read once after
      // the data.
      Check(container_->GetError(), "writing " + what);
      return;
    }

    CWriteStrObSequence* writer = nullptr;
    Check(container_->BeginSequenceSection(section.kind, writer), "beginning " + what);
    // A successful begin that still gives no writer fails the job instead of dereferencing null.
    if (!writer) FailJob(out_ + ": " + what + ": no sequence writer");
    for (std::size_t i = 0; i < section.objects.size(); ++i) {
      ObjectDescription& object = section.objects[i];
      std::string where = what + ", object " + std::to_string(i) + " (" + object.className + ")";
      try {
        // Any exception other than ToolError is turned into a job failure that names the object's
        // index and class.
        WriteObject(*writer, object, where);
      } catch (const ToolError&) {
        throw;
      } catch (...) {
        FailJob(out_ + ": " + where + ": " + DescribeCurrentException());
      }
      // Each object's write is followed by a check of the container's error state, so a failure is
      // reported with that object's position.
      Check(container_->GetError(), "writing " + where);
    }
  }

  void WriteObject(CWriteStrObSequence& writer, ObjectDescription& object, const std::string& where) {
    // A created object writes its own record through Save, between BeginObject and EndObject.
    if (object.object) {
      if (!writer.BeginObject(object.object.get())) FailJob(out_ + ": " + where + ": cannot begin the record");
      object.object->Save(container_->GetWriteByteStream());
      writer.EndObject();
      return;
    }
    // A record given as class name and body: written as the class's Save
    // would, the name first, then the body as it is.
    CStrObByteStream placeholder;
    // The placeholder object only opens the record; the class name and body written into the
    // stream after it make up the record's content.
    if (!writer.BeginObject(&placeholder)) FailJob(out_ + ": " + where + ": cannot begin the record");
    CWriteByteStream* stream = container_->GetWriteByteStream();
    CStrOb::WriteString(stream, CStringA(object.className.c_str()));
    if (!object.recordBody.empty()) {
      stream->WriteBytes(object.recordBody.data(), static_cast<unsigned int>(object.recordBody.size()));
    }
    writer.EndObject();
  }

  // The file's bytes as the section's data, copied from file to file by the
  // kernel where it can.
  void CopyFile(const std::string& file, const std::string& what) {
    // O_CLOEXEC keeps the descriptor from passing to child processes.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) FailJob(file + ": " + std::strerror(errno));
    struct stat info{};
    if (::fstat(fd, &info) != 0) {
      const int error = errno;
      ::close(fd);
      FailJob(file + ": " + std::strerror(error));
    }
    // The size comes from fstat on the open descriptor, so it matches the file as it is now, not
    // as it was when the description was read.
    const int result =
        container_->WriteSectionDataFromFile(fd, 0, static_cast<std::uint64_t>(info.st_size));
    ::close(fd);
    // The descriptor is closed before the result is checked, so a failed write does not leave it
    // open.
    Check(result, "writing " + what + " from " + file);
  }

  std::string out_;
  std::unique_ptr<CSpoolData> container_;
};

}  // namespace

// Validates the whole description; only the section count is kept, not the sections.
JobDescription ReadJobDescription(const std::string& path) { return DescriptionReader(path).Read(); }

// Writes the description to out; sections come from memory or from the description file, depending
// on whether job.path is empty.
void WriteJob(JobDescription& job, const std::string& out) { JobWriter(out).Write(job); }

}  // namespace kvxspool
