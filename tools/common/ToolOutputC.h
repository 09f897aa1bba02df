#pragma once
#include <cstddef>
#include <string>

// An output file written whole or not at all: the bytes go to a temporary
// file beside the target, which is renamed over the target only when it is
// complete; a failed or abandoned output leaves nothing behind (the target,
// when it existed, is unchanged).
class ToolOutputC
{
public:
    explicit ToolOutputC(std::string path);
    // Removes the temporary file unless committed.
    ~ToolOutputC();
    ToolOutputC(const ToolOutputC&) = delete;
    ToolOutputC& operator=(const ToolOutputC&) = delete;

    // Checks the target (not a folder, its folder exists) and creates the
    // temporary file; false with the reason in error.
    bool open(std::string& error);
    // Where the caller writes when it writes the file itself (after open).
    const std::string& tempPath() const { return m_temp; }
    // Writes all bytes to the temporary file.
    bool write(const void* data, std::size_t size, std::string& error);
    // Renames the temporary file over the target.
    bool commit(std::string& error);

    // open, write, commit; the error names the target.
    static bool writeWhole(const std::string& path, const void* data, std::size_t size, std::string& error);

private:
    std::string m_path;
    std::string m_temp;
    bool m_committed = false;
};
