#include "moxtool/outcome_status.h"

#include <new>
#include <stdexcept>

#include "moxtool/errors.h"
#include "platform/file_error.h"

namespace mox::tool {

void run_for_outcome(Tool& tool, const std::function<int()>& work) {
  try {
    tool.status = work();
  } catch (const UsageError&) {
    throw;
  } catch (const std::bad_alloc&) {
    tool.err << "moxtool: out of memory\n";
    tool.status = 2;
  } catch (const std::exception& e) {
    // WorkError, FileError and the file system's own.
    tool.err << "moxtool: " << e.what() << "\n";
    tool.status = 2;
  }
}

}  // namespace mox::tool
