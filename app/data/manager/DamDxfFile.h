#pragma once
#include <cstdio>

// The file picked in the shared file list, opened for reading as text
// (null when there is none or it does not open). Only the picked name
// makes the path; the caller closes the file.
std::FILE* damOpenPickedFile();
