#pragma once
// Marks the classes and functions the application library exports; all else in
// the library is hidden.
#define QELM_API __attribute__((visibility("default")))
