#pragma once
#include <string>
#include <string_view>

// The instrument's tree ("\Internal Memory\...", "\Hard Disk\...",
// "\Windows\...", "\Application Data\...") lives under one host folder, the
// instrument root. This is the only place where instrument paths become host
// paths.
//
// The platform library is linked into more than one shared library, each
// with its own statics, so the current root is kept in the process
// environment (ORLA_ROOT) where every copy sees the same value.
namespace plat
{

// Result codes of the host layer's file, folder and registry services.
enum class Rc
{
    Ok,
    NotFound,        // file, folder or value missing (also a missing parent folder)
    Exists,          // target exists and may not be replaced
    AccessDenied,    // read-only, permission, or the operation is not allowed on it
    OutsideRoot,     // the path would leave the instrument root
    InvalidName,     // malformed path or name
    DiskFull,
    IoError,
    NotEmpty,        // folder still has entries
    NotDirectory,    // a folder operation on something else
    IsDirectory,     // a file operation on a folder
    NoMoreItems,     // end of an enumeration or search
    InvalidArgument,
    NotOpen,         // operation on a closed handle
    TypeMismatch,    // registry value of another type
    Busy,
    NoRoot,          // no instrument root set
};

const char* rcName(Rc rc);
Rc rcFromErrno(int err);

// Sets the root for the whole process. The folder must exist; it is stored
// canonical (symbolic links resolved). The host's own "/" is refused.
Rc setInstrumentRoot(const std::string& hostPath);
// Forgets the root; every mapping then fails with NoRoot.
void clearInstrumentRoot();
// The current root as stored, or "" when none is set.
std::string instrumentRoot();
// The current root with every link resolved (its realpath), or "" when none
// is set or it cannot be resolved. Kept between calls for the same setting
// while the root folder stands.
std::string resolvedInstrumentRoot();
// The same without looking at the root folder when a resolved form is kept
// for the current setting: for telling apart host paths that mapPath gave
// (which looked at the root), not for opening anything.
std::string knownInstrumentRoot();

// The folder of the root that stands for the USB stick (absent: no stick).
inline constexpr std::u16string_view STICK_FOLDER = u"Hard Disk";

// Maps an instrument path to a host path under the root.
//
// The path must start with a backslash; forward slashes are accepted as
// separators, repeated separators and "." components are dropped. Refused,
// with a debug line: no root (NoRoot); a ".." component, a drive letter
// ("C:\x"), a path starting with "/" or "\\" (a host or network path), or a
// symbolic link that resolves outside the root, or any link passed or named
// under the stick folder "\Hard Disk" (OutsideRoot); NUL, control
// characters or any of <>:"|?* in a component, a relative path
// (InvalidName).
//
// Names are matched like Windows: when a component does not exist with its
// exact case, an existing entry that matches case-insensitively is used; a
// new name keeps its case. With keepLeafCase the last component is never
// replaced by a case-insensitive match (a rename that only changes case).
Rc mapPath(std::u16string_view instrumentPath, std::string& hostPath, bool keepLeafCase = false);
// Narrow instrument paths are Windows-1252.
Rc mapPath(std::string_view instrumentPath, std::string& hostPath);

// Opens a host path that mapPath gave (open(2) flags and mode) so that the
// open itself stays inside the root: it goes from a descriptor of the root
// one name at a time and follows a link only in its resolved form, checked
// to lie inside, so a link swapped in after mapPath checked the path cannot
// lead the open outside (errno EXDEV). -1 with errno on failure.
int openInRoot(const std::string& hostPath, int flags, unsigned mode = 0);

} // namespace plat
