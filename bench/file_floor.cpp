// The floor for a command that writes many files: a plain loop that
// creates, writes and closes as many files of the same sizes as those in a
// reference directory, then syncs the file system once. Prints the seconds
// the loop and the sync took.
//
//   file_floor REFERENCE_DIR OUT_DIR
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s REFERENCE_DIR OUT_DIR\n", argv[0]);
    return 2;
  }
  std::vector<std::pair<std::string, size_t>> files;
  for (const auto& e : std::filesystem::directory_iterator(argv[1])) {
    if (e.is_regular_file()) files.emplace_back(e.path().filename().string(), e.file_size());
  }
  const std::filesystem::path out = argv[2];
  std::filesystem::create_directories(out);
  std::vector<char> bytes(1 << 20, 'x');
  const auto t0 = std::chrono::steady_clock::now();
  for (const auto& [name, size] : files) {
    const int fd = ::open((out / name).c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return 1;
    for (size_t done = 0; done < size;) {
      const ssize_t n = ::write(fd, bytes.data(), std::min(size - done, bytes.size()));
      if (n <= 0) return 1;
      done += static_cast<size_t>(n);
    }
    ::close(fd);
  }
  const int dir = ::open(out.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0 || ::syncfs(dir) != 0) return 1;
  ::close(dir);
  const auto t1 = std::chrono::steady_clock::now();
  std::printf("%.4f\n", std::chrono::duration<double>(t1 - t0).count());
  return 0;
}
