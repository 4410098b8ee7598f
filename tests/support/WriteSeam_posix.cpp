// SPDX-License-Identifier: MIT
#include <unistd.h>

#include "WriteSeam.h"

// Hands the write to POSIX write(), leaving its result and errno unchanged.
ssize_t realWrite(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
