#pragma once
// Marks the classes and functions the device-services library exports; all
// else in the library is hidden.
#define DUNV_API __attribute__((visibility("default")))
