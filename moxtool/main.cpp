/*
 * Passes the arguments after the program's name, the current directory and the standard streams to
 * run_moxtool, whose result is the exit status; without a current directory it ends with 1.
 */
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "moxtool/errors.h"
#include "moxtool/tool.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::error_code ec;
  const std::filesystem::path here = std::filesystem::current_path(ec);
  if (ec) {
    mox::tool::write_message(std::cerr, "cannot tell the current directory: " + ec.message());
    return 1;
  }
  return mox::tool::run_moxtool(args, here, std::cout, std::cerr);
}
