#pragma once
#include <chrono>
#include <functional>
#include <thread>

// Polls a condition that another thread makes true, for up to five seconds.
inline bool eventually(const std::function<bool()>& condition)
{
    for (int i = 0; i < 5000; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}
