#pragma once
#include <chrono>
#include <functional>
#include <thread>

// Polls a condition that another thread makes true, for up to the limit of
// real time (a hung test fails instead of hanging). The poll sleeps: nothing
// tells when another thread has made the condition true.
inline bool eventually(const std::function<bool()>& condition,
                       std::chrono::milliseconds limit = std::chrono::milliseconds(5000))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
