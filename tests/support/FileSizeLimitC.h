#pragma once
#include <sys/resource.h>

// A disk that fills up: for the helper's lifetime no file of this process
// grows past the given number of bytes (a write beyond fails, as on a full
// medium, instead of raising SIGXFSZ). The previous limit and signal
// disposition come back afterwards.
class FileSizeLimitC
{
public:
    explicit FileSizeLimitC(rlim_t bytes);
    ~FileSizeLimitC();
    FileSizeLimitC(const FileSizeLimitC&) = delete;
    FileSizeLimitC& operator=(const FileSizeLimitC&) = delete;

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};
