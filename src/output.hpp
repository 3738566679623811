// SPDX-License-Identifier: MIT
// Where the table goes: standard output, or a file that is replaced whole, so
// that it always holds either the old table or the complete new one, and
// nothing else is ever left beside it.
#pragma once

#include <cstdio>
#include <string_view>

inline constexpr int OUTPUT_PATH_MAX = 4096;

// The small fields first and temp before target: for standard output only
// the first page of the record is touched, which a short run notices.
struct output_file {
  std::FILE *stream = nullptr;    // the table is written here
  bool unnamed = false;           // the table is in a file with no name until the commit
  bool existed = false;           // target was there already
  bool directory_refused = false; // FILE is writable, but its directory takes no temporary
  bool unchanged = false;         // FILE held the new bytes already, and was left as it was
  unsigned mode = 0;              // the permission bits FILE gets (not on Windows)
  char temp[OUTPUT_PATH_MAX]{};   // the named temporary beside it, while it has a name
  char target[OUTPUT_PATH_MAX]{}; // the file replaced, symbolic links followed
};

// Opens where the table goes: standard output for nullptr or "-"; an existing
// file that is not a regular one (a device, a FIFO) directly, as a shell
// redirection would; otherwise a new file in FILE's directory, with the
// permission bits FILE has, or 0666 less the umask for a new FILE. On Linux
// that file has no name until the commit, so that even a process killed
// outright leaves nothing; where the file system cannot make one (or
// unnamed is false) it is a hidden temporary, removed if one of the signals
// INT, TERM, HUP, PIPE or XFSZ ends the process. On failure returns false
// with errno set, and nothing has been created.
bool open_output(const char *path, output_file &f, bool unnamed = true);

// Finishes the table: flushes it and, for a file replaced, syncs it to the
// disk and gives it FILE's name, unless FILE holds exactly the same bytes
// already: then the new file goes and FILE is not touched (its inode and
// modification time stay), and unchanged is set. FILE is read for that only
// when its size is the table's, and never past it. On failure returns false
// with errno set; the new table is then gone and FILE left as it was.
bool commit_output(output_file &f);

// Gives the table up: closes and removes the new file; FILE stays as it was.
// Keeps errno.
void abandon_output(output_file &f);

// The directory that holds the new file: the resolved FILE's own, "." when
// its name has none.
std::string_view output_directory(const output_file &f);

// Bytes go out as they are: on Windows a stream in text mode would add a CR
// before every LF byte, so the stream is put in binary mode; elsewhere there
// is nothing to do. Call it before the first write.
void binary_mode(std::FILE *stream);
