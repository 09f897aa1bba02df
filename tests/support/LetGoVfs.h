#pragma once
// Another program that lets go of a job file at the worst moment for a
// look-up that gave up on it: right after. A VFS over the default one that,
// once armed, runs `letGo` (the holder's release) before the first lock this
// process asks on the named file once `due` holds (the look-up waited for
// the file and gave up). What the action does next meets a free file: one
// that took the failed read for "nothing there" writes beside what it could
// not see, one that did not has told the user and stopped.
//
// Installed before the storage opens its connection (it becomes the default
// VFS, and attached files take the connection's); header only, as the test
// programs link SQLite through the storage.
#include <sqlite3.h>

#include <functional>
#include <map>
#include <string>

namespace letgovfs
{
struct StateT
{
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
    // The name each open file was opened under (xLock is not told).
    std::map<sqlite3_file*, std::string> names;
    // The file name (without its folder) the armed release waits for.
    std::string file;
    std::function<bool()> due;
    std::function<void()> letGo;
};

inline StateT& state()
{
    static StateT s;
    return s;
}

struct MethodsT
{
    const sqlite3_io_methods* real = nullptr;
    sqlite3_io_methods letting{};
};
constexpr int METHOD_TABLES = 4;

inline MethodsT* methods()
{
    static MethodsT tables[METHOD_TABLES];
    return tables;
}

inline std::string baseName(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

template <int N>
int lettingLock(sqlite3_file* file, int level)
{
    StateT& s = state();
    if (s.letGo)
    {
        const auto named = s.names.find(file);
        if (named != s.names.end() && baseName(named->second) == s.file && (!s.due || s.due()))
        {
            // Once: the release ends the holder.
            const std::function<void()> letGo = std::move(s.letGo);
            s.letGo = nullptr;
            letGo();
        }
    }
    return methods()[N].real->xLock(file, level);
}

template <int N>
int lettingClose(sqlite3_file* file)
{
    state().names.erase(file);
    return methods()[N].real->xClose(file);
}

using LockT = int (*)(sqlite3_file*, int);
using CloseT = int (*)(sqlite3_file*);
constexpr LockT LETTING_LOCKS[METHOD_TABLES] = {lettingLock<0>, lettingLock<1>, lettingLock<2>, lettingLock<3>};
constexpr CloseT LETTING_CLOSES[METHOD_TABLES] = {lettingClose<0>, lettingClose<1>, lettingClose<2>,
                                                  lettingClose<3>};

inline int lettingOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    StateT& s = state();
    const int rc = s.real->xOpen(s.real, name, file, flags, outFlags);
    if (rc != SQLITE_OK || file->pMethods == nullptr || (flags & SQLITE_OPEN_MAIN_DB) == 0 || name == nullptr)
        return rc;
    for (int i = 0; i < METHOD_TABLES; ++i)
    {
        MethodsT& table = methods()[i];
        if (table.real == nullptr)
        {
            table.real = file->pMethods;
            table.letting = *file->pMethods;
            table.letting.xLock = LETTING_LOCKS[i];
            table.letting.xClose = LETTING_CLOSES[i];
        }
        if (table.real == file->pMethods)
        {
            file->pMethods = &table.letting;
            s.names[file] = name;
            break;
        }
    }
    return rc;
}

// The letting VFS as the default one (connections opened from now on).
inline void install()
{
    StateT& s = state();
    s.real = sqlite3_vfs_find(nullptr);
    s.vfs = *s.real;
    s.vfs.zName = "letting";
    s.vfs.pNext = nullptr;
    s.vfs.xOpen = lettingOpen;
    sqlite3_vfs_register(&s.vfs, 1);
}

// The default VFS as before install; files still open keep their methods.
inline void uninstall()
{
    StateT& s = state();
    s.letGo = nullptr;
    s.due = nullptr;
    sqlite3_vfs_unregister(&s.vfs);
    if (s.real != nullptr)
        sqlite3_vfs_register(s.real, 1);
}

// letGo runs before the first lock asked on the file of that name (a job
// file's name, its folder left out) once due holds; once.
inline void arm(const std::string& fileName, std::function<bool()> due, std::function<void()> letGo)
{
    StateT& s = state();
    s.file = fileName;
    s.due = std::move(due);
    s.letGo = std::move(letGo);
}

inline void disarm()
{
    state().letGo = nullptr;
    state().due = nullptr;
}
} // namespace letgovfs
