#pragma once
#include "platform/InstrumentRoot.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

// Files and folders of the instrument's tree, by instrument path; every path
// goes through mapPath (see InstrumentRoot.h) and its refusals.
//
// Attributes are derived from the host entry, nothing is stored beside it:
//  - FA_READONLY: a file without any write permission bit. Setting it clears
//    the write bits, clearing it gives the owner write permission. It is
//    enforced here for every user (root too): writing, truncating, deleting
//    or replacing a read-only file is AccessDenied. Folders are never
//    read-only.
//  - FA_HIDDEN: the name starts with a dot. It follows the name and cannot be
//    set or cleared; setAttributes ignores it.
//  - FA_DIRECTORY: a folder. FA_ARCHIVE: every file (as for a newly written
//    file on the instrument); setAttributes ignores it too.
//  - FA_REPARSE_POINT: a symbolic link, in listings. A link whose target lies
//    inside the root shows its target's other attributes, size and time; one
//    leading outside (or nowhere) shows only the link's own. Tree walks
//    remove a link as a link and never descend through it.
namespace plat
{

enum FileAttrT : uint32_t
{
    FA_READONLY = 0x01,
    FA_HIDDEN = 0x02,
    FA_DIRECTORY = 0x10,
    FA_ARCHIVE = 0x20,
    FA_NORMAL = 0x80,
    FA_REPARSE_POINT = 0x400,
};

bool fileExists(std::u16string_view path); // a file or a folder
bool isDirectory(std::u16string_view path);

Rc getAttributes(std::u16string_view path, uint32_t& attributes);
Rc setAttributes(std::u16string_view path, uint32_t attributes);
Rc getFileSize(std::u16string_view path, uint64_t& size);
// Seconds since 1970-01-01 UTC.
Rc getLastWriteTime(std::u16string_view path, int64_t& seconds);

// Files only: a folder is IsDirectory. A symbolic link is removed itself,
// wherever it leads, and never followed.
Rc deleteFile(std::u16string_view path);
// Files and folders. An existing target (matched case-insensitively) is
// Exists unless replaceExisting is set; a folder is never replaced, nor is a
// read-only file. Renaming to the same name in another case is allowed.
Rc moveFile(std::u16string_view from, std::u16string_view to, bool replaceExisting = false);
// Copies content, read-only state and last-write time. The target appears
// complete or not at all (written beside it, then renamed into place).
// Copying a file onto itself is InvalidArgument.
Rc copyFile(std::u16string_view from, std::u16string_view to, bool failIfExists);

// The temporary file a copy writes beside its target is named this and six
// letters or digits (hidden on the instrument).
inline constexpr std::string_view COPY_TEMPORARY_PREFIX = ".~copy-";
// Removes from the whole tree the temporary files of copies killed before
// their rename (a plain file of that name, nothing else); links are not
// followed. For the start, before anything copies: a running copy's
// temporary would go too. The number removed.
unsigned removeCopyLeftovers();

// Puts the folder's own entries on the medium (names made, renamed or removed
// in it), as FileC::flush(true) does a file's content: a rename survives a
// power cut only once its folder is synced. A file is NotDirectory.
Rc syncDirectory(std::u16string_view path);

// Whether another process holds a lock on a database file where SQLite's
// unix VFS takes its locks (the pending and reserved bytes and the shared
// range at 1 GiB), asked without waiting: a program reading or writing the
// file through SQLite holds one there, and a journal beside a file with a
// reserved lock is that program's live journal. Only for a file this
// process has not opened: the question needs a descriptor of the file, and
// closing one drops every lock this process holds on it.
Rc isDatabaseLockedElsewhere(std::u16string_view path, bool& locked);

// What an entry is, looked at without following it: a link is a link
// wherever it leads (or does not). linkOnWay: a folder on its way below the
// root is a link, so that opening the path would reach an entry of another
// folder. For the entries the start opens or deletes only as listed.
enum class EntryKindT
{
    None, // no entry of that name
    File,
    Folder,
    Link,
    Other, // a device, a pipe, a socket
};
Rc getEntryKind(std::u16string_view path, EntryKindT& kind, bool& linkOnWay);

// Exists when present; NotFound when the parent folder is missing.
Rc createDirectory(std::u16string_view path);
// Creates every missing folder of the path; Ok when it exists already.
Rc createDirectoryTree(std::u16string_view path);
// Empty folders only (NotEmpty otherwise). The root itself is never removed.
Rc removeDirectory(std::u16string_view path);
// The folder and everything below it; links are removed, not followed.
Rc removeDirectoryTree(std::u16string_view path);

// Free space (for an ordinary user) and total size of the volume holding path.
Rc getDiskSpace(std::u16string_view path, uint64_t& freeBytes, uint64_t& totalBytes);
// A file of the tree opened for reading as a C stream in binary mode (the
// readers of the exchange formats take one), the open kept inside the root
// like every other; null when it cannot be opened. The caller closes it.
std::FILE* openReadStream(std::u16string_view path);
// A file of the tree created (or emptied) for writing as a C stream in
// binary mode, kept inside the root like every other open; null when it
// cannot be opened (a read-only file, a folder, a link leading out). Its
// writes go through FileC, so on the stick they count against the
// simulated capacity and a full stick fails the write (ferror, or fclose
// not 0). The caller closes it and checks the close.
std::FILE* openWriteStream(std::u16string_view path);

// Attributes of a host entry, from its name and st_mode; shared with the
// wildcard search.
uint32_t hostAttributes(std::string_view hostName, uint32_t hostMode);

} // namespace plat
