#pragma once
// Stand-in for the closed calculation library. Its functions are reached by
// ordinal in the instrument; here they are plain exported C functions.
#define TORVANE_API __attribute__((visibility("default")))

extern "C" {
// Version of the calculation library, as main * 100 + sub.
TORVANE_API int TorvaneVersion();
}
