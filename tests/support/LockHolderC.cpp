/*
 * Keeps a job file locked from a separate Python process for as long as a test needs it. Two locks
 * work in opposite directions: the script takes the SQLite lock and answers on the pipe, then
 * blocks on the release file, whose flock this object already holds. Closing that descriptor lets
 * the script commit and end.
 */
#include "support/LockHolderC.h"

#include <fstream>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

LockHolderC::LockHolderC(const std::string& file, const std::string& how, const std::string& folder)
    : m_release(folder + "/release")
{
    const std::string script = folder + "/hold.py";
    // The holder waits for the test's lock on the release file: it ends
    // when the test lets go (or ends), with no polling.
    std::ofstream(script) << "import fcntl, sqlite3, sys\n"
                             "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                             "if sys.argv[3] == 'wal':\n"
                             "    c.execute('PRAGMA journal_mode=WAL')\n"
                             "    c.execute('BEGIN')\n"
                             "    c.execute('SELECT COUNT(*) FROM fs_main').fetchone()\n"
                             "elif sys.argv[3] == 'read':\n"
                             "    c.execute('BEGIN')\n"
                             "    c.execute('SELECT COUNT(*) FROM fs_main').fetchone()\n"
                             "elif sys.argv[3] == 'reserved':\n"
                             "    c.execute('BEGIN IMMEDIATE')\n"
                             "    c.execute(\"INSERT INTO fs_main (fs_itemtype, fs_textid, fs_flag1, fs_object) \"\n"
                             "              \"SELECT fs_itemtype, 'H', fs_flag1, fs_object FROM fs_main LIMIT 1\")\n"
                             "else:\n"
                             "    c.execute('BEGIN EXCLUSIVE')\n"
                             "release = open(sys.argv[2])\n"
                             "print('held', flush=True)\n"
                             "fcntl.flock(release, fcntl.LOCK_EX)\n"
                             "c.execute('COMMIT')\n"
                             "c.close()\n";
    // Created and locked before the script starts: the script opens this file without creating it
    // and would commit at once if it found the lock free. O_CLOEXEC keeps the child from
    // inheriting the descriptor, since an inherited copy would still hold the lock after the close
    // in release().
    m_lock = ::open(m_release.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (m_lock >= 0)
        ::flock(m_lock, LOCK_EX);
    m_pipe = popen(("/usr/bin/python3 '" + script + "' '" + file + "' '" + m_release + "' " + how + " 2>&1").c_str(),
                   "r");
    // fgets blocks until the script prints, so the lock is settled here. A Python error arrives
    // through 2>&1 as the answer instead.
    char line[256] = {};
    if (m_pipe != nullptr && fgets(line, sizeof line, m_pipe) != nullptr)
        m_answer = line;
}

void LockHolderC::release()
{
    // Close first: pclose waits for the script, which waits for this lock.
    if (m_lock >= 0)
        ::close(m_lock);
    m_lock = -1;
    if (m_pipe == nullptr)
        return;
    pclose(m_pipe);
    m_pipe = nullptr;
}
