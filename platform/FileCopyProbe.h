#pragma once
#include <sys/types.h>

namespace plat::detail
{
// The kernel's in-place copy as copyFile calls it (copy_file_range's form).
// A test puts in one that answers as a file system may (EXDEV, ENOSYS,
// EOPNOTSUPP, EINVAL, a copy that stops short) to reach the read-and-write
// path; nullptr puts the system's back.
using CopyRangeT = ssize_t (*)(int in, off_t* inOffset, int out, off_t* outOffset, size_t length, unsigned flags);
void setCopyRange(CopyRangeT copyRange);
} // namespace plat::detail
