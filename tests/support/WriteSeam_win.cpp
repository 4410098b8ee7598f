// SPDX-License-Identifier: MIT
#include <io.h>

#include "WriteSeam.h"

// Hands the write to _write(), which takes its count as unsigned int.
ssize_t realWrite(int fd, const void* data, std::size_t size) {
  return _write(fd, data, unsigned(size));
}
