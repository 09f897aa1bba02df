/*
 * Replaces a file by way of a temporary one, in the order open, write, commit. The temporary name
 * links the steps: open sets it, write fills that file, commit renames it, and the destructor
 * unlinks it if no commit succeeded. Each step reports failure through its return value and an
 * error text naming the target, not the temporary file.
 */
#include "tools/common/ToolOutputC.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

ToolOutputC::ToolOutputC(std::string path) : m_path(std::move(path))
{
}

ToolOutputC::~ToolOutputC()
{
    if (!m_committed && !m_temp.empty())
        ::unlink(m_temp.c_str());
}

bool ToolOutputC::open(std::string& error)
{
    std::error_code ec;
    if (m_path.empty() || fs::is_directory(m_path, ec)) {
        error = "cannot write " + m_path + ": it is a folder";
        return false;
    }
    // Beside the target, so that the rename stays on one file system.
    std::vector<char> name(m_path.begin(), m_path.end());
    const char suffix[] = ".tmp-XXXXXX";
    // sizeof counts the closing NUL too, which mkstemp needs because it edits the name in place as
    // a C string.
    name.insert(name.end(), suffix, suffix + sizeof suffix);
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error = "cannot write " + m_path + ": " + std::strerror(errno);
        return false;
    }
    // As an ordinary new file would be (mkstemp makes it private).
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    m_temp = name.data();
    return true;
}

bool ToolOutputC::write(const void* data, std::size_t size, std::string& error)
{
    std::FILE* f = std::fopen(m_temp.c_str(), "wb");
    bool ok = f != nullptr && std::fwrite(data, 1, size, f) == size;
    // Saved before fclose, which may change errno. A failing fclose counts as a failed write,
    // since buffered bytes may reach the disk only then.
    int why = errno;
    if (f != nullptr && std::fclose(f) != 0 && ok) {
        ok = false;
        why = errno;
    }
    if (!ok)
        error = "cannot write " + m_path + ": " + std::strerror(why);
    return ok;
}

bool ToolOutputC::commit(std::string& error)
{
    std::error_code ec;
    fs::rename(m_temp, m_path, ec);
    if (ec) {
        error = "cannot write " + m_path + ": " + ec.message();
        return false;
    }
    // From here the temporary name no longer exists, so the destructor must not unlink it.
    m_committed = true;
    return true;
}

bool ToolOutputC::writeWhole(const std::string& path, const void* data, std::size_t size, std::string& error)
{
    ToolOutputC out(path);
    return out.open(error) && out.write(data, size, error) && out.commit(error);
}
