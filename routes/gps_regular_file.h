// Opening of GPS track and photo files: only regular files are read, and opening never
// blocks, so a FIFO or a device that carries a track file's name cannot hang an import.
#pragma once

#include <cstdio>
#include <string>

// Opens `path` (UTF-8) for reading in binary mode. Null when it cannot be opened or is not a
// regular file (a folder, FIFO, socket or device); a FIFO without a writer is refused at once
// instead of waiting for one.
std::FILE* openRegularFile(const std::string& path);
