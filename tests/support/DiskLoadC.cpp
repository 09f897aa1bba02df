/*
 * One thread writes and syncs a file chunk by chunk until the stop flag is set or a file call
 * fails. The destructor joins it before unlinking, so the writer cannot create the file again
 * afterwards.
 */
#include "support/DiskLoadC.h"

#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace
{
constexpr std::size_t DISK_LOAD_CHUNK = std::size_t(1) << 20;
constexpr int DISK_LOAD_CHUNKS = 16;
} // namespace

DiskLoadC::DiskLoadC(const std::string& folder) : m_path(folder + "/disk-load.bin")
{
    m_thread = std::thread([this] {
        const int fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return;
        std::vector<char> chunk(DISK_LOAD_CHUNK, 'x');
        for (unsigned n = 0; !m_stop.load(); ++n) {
            chunk[0] = static_cast<char>(n);
            // The offset wraps, which bounds the file: n = 17 gives 17 % 16 = 1, the second chunk
            // again.
            const off_t at = static_cast<off_t>(n % DISK_LOAD_CHUNKS) * static_cast<off_t>(DISK_LOAD_CHUNK);
            if (::pwrite(fd, chunk.data(), chunk.size(), at) < 0 || ::fsync(fd) != 0)
                break;
        }
        ::close(fd);
    });
}

DiskLoadC::~DiskLoadC()
{
    m_stop = true;
    m_thread.join();
    ::unlink(m_path.c_str());
}
