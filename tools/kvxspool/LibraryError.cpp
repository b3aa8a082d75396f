/*
 * Turns whatever exception is being handled into one UTF-8 message.
 */
#include "LibraryError.h"

#include <kvxspooldata/platform/File.h>
#include <kvxspooldata/platform/StringException.h>

#include <exception>

namespace kvxspool {

std::string DescribeCurrentException() {
  try {
    // Rethrows the exception in flight so the handlers below sort it by type; the first matching
    // handler wins, and wide texts are converted to UTF-8.
    throw;
  } catch (const CStringException& error) {
    return error.what();
  } catch (const CFileException& error) {
    return kvx::WideToUtf8(error.GetErrorMessage().view());
  } catch (const CStringW& error) {
    return kvx::WideToUtf8(error.view());
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "unknown exception";
  }
}

}  // namespace kvxspool
