// The visitors that turn a record description into saving, loading, copying
// and the field dump.
#pragma once

#include <kvxspooldata/spooldata/ByteStream.h>
#include <kvxspooldata/spooldata/Record.h>

#include <vector>

namespace kvx {

// Writes each field with the stream encoding.
class RecordWriter : public RecordVisitor {
 public:
  RecordWriter(CWriteByteStream* stream, int version) : stream_(stream), version_(version) {}
  void Field(const char* name, unsigned char& value, int since) override;
  void Field(const char* name, int& value, int since) override;
  void Field(const char* name, unsigned int& value, int since) override;
  void Field(const char* name, double& value, int since) override;
  void Field(const char* name, CStringA& value, int since) override;
  void Field(const char* name, CStringW& value, int since) override;
  void Field(const char* name, std::vector<std::uint8_t>& value, int since) override;
  void Field(const char* name, PointLists& value, int since) override;
  void Block(const char* name, void* data, std::size_t size, int since) override;
  void ByteRun(const char* name, std::vector<std::uint8_t>& run, int storedLength, int since) override;
  void ByteCount(const char* name, std::vector<std::uint8_t>& run, int since) override;
  void Zeros(std::size_t size, int since) override;
  int Version() const override { return version_; }

 private:
  CWriteByteStream* stream_;
  int version_;
};

// Reads the fields that the stored version has; the others keep their values.
class RecordReader : public RecordVisitor {
 public:
  RecordReader(CReadByteStream* stream, int storedVersion) : stream_(stream), version_(storedVersion) {}
  void Field(const char* name, unsigned char& value, int since) override;
  void Field(const char* name, int& value, int since) override;
  void Field(const char* name, unsigned int& value, int since) override;
  void Field(const char* name, double& value, int since) override;
  void Field(const char* name, CStringA& value, int since) override;
  void Field(const char* name, CStringW& value, int since) override;
  void Field(const char* name, std::vector<std::uint8_t>& value, int since) override;
  void Field(const char* name, PointLists& value, int since) override;
  void Block(const char* name, void* data, std::size_t size, int since) override;
  void ByteRun(const char* name, std::vector<std::uint8_t>& run, int storedLength, int since) override;
  void ByteCount(const char* name, std::vector<std::uint8_t>& run, int since) override;
  void Zeros(std::size_t size, int since) override;
  int Version() const override { return version_; }
  bool Loading() const override { return true; }

 private:
  bool Stored(int since) const { return version_ >= since; }
  // Fails the load for a count below 0, or one whose items of itemSize bytes
  // each go beyond the bytes left.
  void CheckLength(int count, std::size_t itemSize = 1);
  // A count of items of itemSize bytes each, checked by CheckLength.
  int ReadCount(std::size_t itemSize);
  // Fails the load when the stream delivers less than size bytes.
  void ReadExactly(void* data, unsigned int size);
  CReadByteStream* stream_;
  int version_;
};

// Collects every field's value, in record order.
class RecordDumper : public RecordVisitor {
 public:
  explicit RecordDumper(int version) : version_(version) {}
  void Field(const char* name, unsigned char& value, int since) override;
  void Field(const char* name, int& value, int since) override;
  void Field(const char* name, unsigned int& value, int since) override;
  void Field(const char* name, double& value, int since) override;
  void Field(const char* name, CStringA& value, int since) override;
  void Field(const char* name, CStringW& value, int since) override;
  void Field(const char* name, std::vector<std::uint8_t>& value, int since) override;
  void Field(const char* name, PointLists& value, int since) override;
  void Block(const char* name, void* data, std::size_t size, int since) override;
  void ByteRun(const char* name, std::vector<std::uint8_t>& run, int storedLength, int since) override;
  void ByteCount(const char* name, std::vector<std::uint8_t>& run, int since) override;
  void Zeros(std::size_t size, int since) override;
  int Version() const override { return version_; }
  std::vector<FieldValue>& Fields() { return fields_; }

 private:
  int version_;
  std::vector<FieldValue> fields_;
};

// Assigns values to fields: by name (the first field of that name) or, with
// no name given, to every field in record order from a dump of an object of
// the same class.
class RecordAssigner : public RecordVisitor {
 public:
  // Assign one field by name.
  RecordAssigner(int version, const std::string& name, const FieldValue& value);
  // Assign all fields from a dump, in order.
  RecordAssigner(int version, const std::vector<FieldValue>& values);

  void Field(const char* name, unsigned char& value, int since) override;
  void Field(const char* name, int& value, int since) override;
  void Field(const char* name, unsigned int& value, int since) override;
  void Field(const char* name, double& value, int since) override;
  void Field(const char* name, CStringA& value, int since) override;
  void Field(const char* name, CStringW& value, int since) override;
  void Field(const char* name, std::vector<std::uint8_t>& value, int since) override;
  void Field(const char* name, PointLists& value, int since) override;
  void Block(const char* name, void* data, std::size_t size, int since) override;
  void ByteRun(const char* name, std::vector<std::uint8_t>& run, int storedLength, int since) override;
  void ByteCount(const char* name, std::vector<std::uint8_t>& run, int since) override;
  void Zeros(std::size_t size, int since) override;
  int Version() const override { return version_; }

  bool Found() const { return found_; }
  const std::string& Error() const { return error_; }

 private:
  // The value meant for the field called name, or null.
  const FieldValue* Take(const char* name);
  template <class Int>
  void AssignInteger(const char* name, Int& target);

  int version_;
  std::string name_;
  const FieldValue* single_ = nullptr;
  const std::vector<FieldValue>* all_ = nullptr;
  std::size_t next_ = 0;
  bool found_ = false;
  std::string error_;
};

}  // namespace kvx
