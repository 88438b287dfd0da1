#include "moxtool/outcome_status.h"

#include "moxtool/errors.h"

namespace mox::tool {

void run_for_outcome(Tool& tool, const std::function<int()>& work) {
  tool.failure_status = 2;
  try {
    tool.status = work();
  } catch (const UsageError&) {
    throw;
  } catch (...) {
    // Told as every failure is; only the status differs.
    report_failure(tool.err);
    tool.status = 2;
  }
}

}  // namespace mox::tool
