#pragma once
#include "platform/InstrumentRoot.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plat
{

enum class FileAccessT
{
    Read,
    Write,
    ReadWrite,
    Append, // write only; every write goes to the current end of the file
};

enum class FileCreateT
{
    OpenExisting,     // fails with NotFound when missing
    OpenAlways,       // opens, or creates an empty file
    CreateNew,        // fails with Exists when present
    CreateAlways,     // creates, or truncates an existing file
    TruncateExisting, // truncates; fails with NotFound when missing
};

enum class FileSeekT
{
    Begin,
    Current,
    End,
};

// One open file of the instrument's tree. The handle is open only after a
// successful open(); a failed open leaves it closed. Read-only files (see
// FileSystem.h) refuse write access with AccessDenied for every user, root
// included. Folders cannot be opened (IsDirectory).
class FileC
{
public:
    FileC() = default;
    ~FileC();
    FileC(const FileC&) = delete;
    FileC& operator=(const FileC&) = delete;
    FileC(FileC&& other) noexcept;
    FileC& operator=(FileC&& other) noexcept;

    Rc open(std::u16string_view path, FileAccessT access, FileCreateT create);
    bool isOpen() const { return m_fd >= 0; }

    // A short count is not an error: read returns 0 bytes at end of file.
    Rc read(void* buffer, size_t size, size_t& bytesRead);
    // Writes everything or reports why not (bytesWritten tells how much went).
    // On the stick a write that would pass its capacity (StickSize.h) writes
    // nothing and is DiskFull.
    Rc write(const void* buffer, size_t size, size_t& bytesWritten);
    Rc write(const void* buffer, size_t size);

    // Seeking beyond the end is allowed (a later write extends the file);
    // before the beginning is InvalidArgument.
    Rc seek(int64_t offset, FileSeekT origin, int64_t* newPosition = nullptr);
    Rc tell(int64_t& position) const;
    Rc size(uint64_t& size) const;
    // Cuts or extends the file at the current position.
    Rc setEndOfFile();
    // With sync the data is on the medium when this returns.
    Rc flush(bool sync = false);
    Rc close();

private:
    // DiskFull when the write would pass the simulated stick's capacity.
    Rc checkStickRoom(size_t size) const;

    int m_fd = -1;
    // Opened under the stick folder: writes count against its capacity.
    bool m_onStick = false;
    // Opened for appending (its flags never change while it is open).
    bool m_append = false;
    // On the stick: its size file under the root the file was opened in,
    // read anew before every write (it can change at any time).
    std::string m_stickSizeFile;
};

} // namespace plat
