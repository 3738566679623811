#include "run_program.hpp"

#include <algorithm>
#include <iterator>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// SINETAB_EMULATOR, when set, is a command line (blank separated) that runs
// the target's binaries, such as "qemu-aarch64 -L /usr/aarch64-linux-gnu".
std::vector<std::string> emulator() {
  std::vector<std::string> words;
  if (const char *e = std::getenv("SINETAB_EMULATOR")) {
    std::istringstream in(e);
    for (std::string w; in >> w;)
      words.push_back(w);
  }
  return words;
}

std::string slurp(std::FILE *f) {
  std::string text;
  std::rewind(f);
  char chunk[65536];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
    text.append(chunk, n);
  std::fclose(f);
  return text;
}

} // namespace

std::string sinetab_path() {
  return SINETAB_BINARY;
}

bool under_emulator() {
  return !emulator().empty();
}

std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

run_result run_sinetab(const std::vector<std::string> &args, const run_options &options) {
  std::vector<std::string> words = emulator();
  std::string program = sinetab_path();
  if (!words.empty()) {
    program = words.front();
    if (options.argv0 != nullptr) {
      words.emplace_back("-0");
      words.emplace_back(options.argv0);
    }
    words.push_back(sinetab_path());
  } else {
    words.emplace_back(options.argv0 != nullptr ? options.argv0 : sinetab_path());
  }
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char *> argv;
  if (!options.no_argv)
    std::transform(words.begin(), words.end(), std::back_inserter(argv),
                   [](std::string &w) { return w.data(); });
  argv.push_back(nullptr);

  std::FILE *out = std::tmpfile();
  std::FILE *err = std::tmpfile();
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (options.stdout_to == stdout_kind::captured) dup2(fileno(out), 1);
    if (options.stdout_to == stdout_kind::closed) close(1);
    if (options.stdout_to == stdout_kind::full_device) {
      const int fd = open("/dev/full", O_WRONLY);
      dup2(fd, 1);
      close(fd);
    }
    dup2(fileno(err), 2);
    execvp(program.c_str(), argv.data());
    _exit(127);
  }
  int wait_status = 0;
  waitpid(pid, &wait_status, 0);
  const int status =
      WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
  return {slurp(out), slurp(err), status};
}
