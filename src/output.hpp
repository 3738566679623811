// Where the table goes: standard output, or a file that is replaced whole, so
// that it always holds either the old table or the complete new one.
#pragma once

#include <cstdio>

inline constexpr int OUTPUT_PATH_MAX = 4096;

struct output_file {
  std::FILE *stream = nullptr;    // the table is written here
  char target[OUTPUT_PATH_MAX]{}; // the file replaced, symbolic links followed
  char temp[OUTPUT_PATH_MAX]{};   // the temporary beside it; empty when writing directly
  bool existed = false;           // target was there already
  unsigned mode = 0;              // the permission bits FILE gets (not on Windows)
};

// Opens where the table goes: standard output for nullptr or "-"; an existing
// file that is not a regular one (a device, a FIFO) directly, as a shell
// redirection would; otherwise a new temporary file in FILE's directory, with
// the permission bits FILE has, or 0666 less the umask for a new FILE. On
// failure returns false with errno set, and nothing has been created.
bool open_output(const char *path, output_file &f);

// Finishes the table: flushes it and, for a temporary file, syncs it to the
// disk and renames it over FILE. On failure returns false with errno set; the
// temporary is then removed and FILE left as it was.
bool commit_output(output_file &f);

// Gives the table up: closes and removes the temporary; FILE stays as it was.
// Keeps errno.
void abandon_output(output_file &f);
