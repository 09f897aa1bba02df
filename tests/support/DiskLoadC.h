#pragma once
#include <atomic>
#include <string>
#include <thread>

// A busy disk for the runs that must hold under load: a thread that keeps
// rewriting one file of at most 16 MB in a folder of the test's own, each
// megabyte synced, so that every other sync of the machine waits in line.
// Removed with the helper.
class DiskLoadC
{
public:
    explicit DiskLoadC(const std::string& folder);
    // Stops the writer and removes its file.
    ~DiskLoadC();
    DiskLoadC(const DiskLoadC&) = delete;
    DiskLoadC& operator=(const DiskLoadC&) = delete;

private:
    std::string m_path;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
