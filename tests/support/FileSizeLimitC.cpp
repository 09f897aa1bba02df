/*
 * Lowers the soft file size limit and restores it, with SIGXFSZ ignored for as long as the low
 * limit stands.
 */
#include "support/FileSizeLimitC.h"

#include <csignal>

FileSizeLimitC::FileSizeLimitC(rlim_t bytes)
{
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_previous);
    // The hard limit stays, since an unprivileged process could not raise it again.
    const rlimit small{bytes, m_previous.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
}

FileSizeLimitC::~FileSizeLimitC()
{
    setrlimit(RLIMIT_FSIZE, &m_previous);
    std::signal(SIGXFSZ, m_previousHandler);
}
