// The text of an exception that the library throws: its string exception, a
// file exception, the wide text of a rejected record version, or a standard
// exception.
#pragma once

#include <string>

namespace kvxspool {

// Call only inside a catch block; returns the text of the exception being
// handled.
std::string DescribeCurrentException();

}  // namespace kvxspool
