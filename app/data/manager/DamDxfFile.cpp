/*
 * Turns the shared file list's pick into an open stream, giving up with null at the first step
 * that fails.
 */
#include "app/data/manager/DamDxfFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "app/data/files/FileListC.h"
#include "platform/InstrumentRoot.h"

std::FILE* damOpenPickedFile()
{
    FileListC* list = FileListC::existing();
    if (list == nullptr)
        return nullptr;
    char16_t folder[FileListC::PATH_UNITS] = {};
    char16_t name[FileListC::TEXT_UNITS] = {};
    if (list->getFolder(folder, name) != 1)
        return nullptr;
    std::u16string path(folder);
    path += u"\\";
    path += name;
    std::string host;
    if (plat::mapPath(path, host) != plat::Rc::Ok)
        return nullptr;
    const int fd = plat::openInRoot(host, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    // On success the stream owns the descriptor and fclose ends both; on failure the descriptor is
    // still ours to close.
    std::FILE* file = ::fdopen(fd, "r");
    if (file == nullptr)
        ::close(fd);
    return file;
}
