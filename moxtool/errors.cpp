#include "moxtool/errors.h"

#include <new>

namespace mox::tool {

void write_message(std::ostream& err, const std::string& message) {
  err << "moxtool: " << message << '\n';
}

int report_failure(std::ostream& err) {
  try {
    throw;
  } catch (const UsageError& e) {
    write_message(err, e.what());
    err << "Try 'moxtool --help' or 'moxtool COMMAND --help'.\n";
    return 2;
  } catch (const std::bad_alloc&) {
    write_message(err, "out of memory");
    return 1;
  } catch (const std::exception& e) {
    // WorkError and FileError name the file and the reason; anything else
    // is a file system query that failed in a way no check foresaw.
    write_message(err, e.what());
    return 1;
  } catch (...) {
    write_message(err, "an unexpected failure");
    return 1;
  }
}

}  // namespace mox::tool
