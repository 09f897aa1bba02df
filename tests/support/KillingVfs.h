#pragma once
// A power cut between two file steps of SQLite, for the kill tests: a VFS
// over the default one that kills the process right after the n-th file it
// opens, syncs or deletes once armed. Every moment between two steps of a
// write is reached so: a journal made, synced or removed, a commit across two
// job files (its journals and SQLite's super-journal, each journal and file
// synced before the next file's turn), a job file made or attached.
// Installed in a child process before the storage opens its connection (it
// becomes the default VFS); the parent reopens the job files afterwards and
// checks them (integrityCheck).
//
// Header only: the test programs that use it link SQLite through the
// storage already.
#include <signal.h>
#include <sqlite3.h>

#include <string>

namespace killingvfs
{
struct StateT
{
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
    // 0: not armed.
    int stepsLeft = 0;
    int superJournalsMade = 0;
};

inline StateT& state()
{
    static StateT s;
    return s;
}

inline void stepDone()
{
    StateT& s = state();
    if (s.stepsLeft > 0 && --s.stepsLeft == 0)
        raise(SIGKILL);
}

// The files' own methods with a killing sync, one copy per method table.
struct KillingMethodsT
{
    const sqlite3_io_methods* real = nullptr;
    sqlite3_io_methods killing{};
};
constexpr int METHOD_TABLES = 4;

inline KillingMethodsT* killingMethods()
{
    static KillingMethodsT methods[METHOD_TABLES];
    return methods;
}

template <int N>
int killingSync(sqlite3_file* file, int flags)
{
    const int rc = killingMethods()[N].real->xSync(file, flags);
    stepDone();
    return rc;
}

using SyncT = int (*)(sqlite3_file*, int);
constexpr SyncT KILLING_SYNCS[METHOD_TABLES] = {killingSync<0>, killingSync<1>, killingSync<2>, killingSync<3>};

inline int killingOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    StateT& s = state();
    const int rc = s.real->xOpen(s.real, name, file, flags, outFlags);
    for (int i = 0; rc == SQLITE_OK && file->pMethods != nullptr && i < METHOD_TABLES; ++i)
    {
        KillingMethodsT& methods = killingMethods()[i];
        if (methods.real == nullptr)
        {
            methods.real = file->pMethods;
            methods.killing = *file->pMethods;
            methods.killing.xSync = KILLING_SYNCS[i];
        }
        if (methods.real == file->pMethods)
        {
            file->pMethods = &methods.killing;
            break;
        }
    }
    if ((flags & SQLITE_OPEN_SUPER_JOURNAL) != 0)
        ++s.superJournalsMade;
    stepDone();
    return rc;
}

inline int killingDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    StateT& s = state();
    const int rc = s.real->xDelete(s.real, name, syncDir);
    stepDone();
    return rc;
}

// The killing VFS as the default one (connections opened from now on).
inline void install()
{
    StateT& s = state();
    s.real = sqlite3_vfs_find(nullptr);
    s.vfs = *s.real;
    s.vfs.zName = "killing";
    s.vfs.pNext = nullptr;
    s.vfs.xOpen = killingOpen;
    s.vfs.xDelete = killingDelete;
    sqlite3_vfs_register(&s.vfs, 1);
}

// The default VFS as before install.
inline void uninstall()
{
    StateT& s = state();
    sqlite3_vfs_unregister(&s.vfs);
    if (s.real != nullptr)
        sqlite3_vfs_register(s.real, 1);
}

// Killed right after the steps-th file open, sync or delete from now on (0: never).
inline void arm(int steps)
{
    state().stepsLeft = steps;
}

// The rows a statement answers on a database file of the host, one line
// each, columns split by "|" (an error's message in their place).
inline std::string queryFile(const std::string& file, const char* sql)
{
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
    {
        out = "cannot open";
    }
    else
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
            out = sqlite3_errmsg(db);
        while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW)
        {
            if (!out.empty())
                out += "\n";
            for (int column = 0; column < sqlite3_column_count(statement); ++column)
            {
                if (column > 0)
                    out += "|";
                const unsigned char* text = sqlite3_column_text(statement, column);
                out += text != nullptr ? reinterpret_cast<const char*>(text) : "";
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return out;
}

// PRAGMA integrity_check of a database file of the host: "ok" when sound.
inline std::string integrityCheck(const std::string& file)
{
    return queryFile(file, "PRAGMA integrity_check");
}
} // namespace killingvfs
