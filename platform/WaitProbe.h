#pragma once
#include <cstdint>
#include <thread>

namespace plat::detail
{
// For tests that move a manual clock only while one thread pauses (its
// waits on objects, such as a thread's end, and the other threads may
// depend on peers that answer in real time): that thread's blocked sleeps.
uint32_t sleepCount(std::thread::id thread);
} // namespace plat::detail
