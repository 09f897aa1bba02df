// Precompiled once for every test program and put in front of each test source
// by the build; sources still include what they use. Only headers from outside
// the project belong here: a project header would rebuild every test on change.
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>
