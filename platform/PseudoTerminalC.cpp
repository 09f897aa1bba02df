/*
 * Serves the master side of host pseudo-terminals and joins pairs of them into cables. Opening a
 * terminal yields a non-blocking master, a raw device side that is kept open and, if asked for, an
 * eventfd. The wait functions poll each master together with its eventfd, so another thread can
 * end a wait by writing to it. The link opens two terminals per cable and runs one thread that
 * copies bytes both ways until the link's own eventfd is written. The remaining functions publish
 * a device path as a symbolic link and wait for a termination signal.
 */
#include "platform/PseudoTerminalC.h"
#include "platform/SerialDeviceC.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

namespace plat
{

uint32_t PseudoTerminalC::deviceBaud() const
{
    return m_keptDevice < 0 ? 0 : readCustomBaud(m_keptDevice);
}

namespace
{
// Setting the descriptor to -1 makes a second call do nothing; otherwise it could close an
// unrelated file that got the same number since.
void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Bytes on their way from one master to the other.
struct RelayBufferT
{
    std::vector<unsigned char> bytes = std::vector<unsigned char>(NullModemLinkC::RELAY_BYTES);
    size_t begin = 0;
    size_t end = 0;

    // Only the space behind end counts as room. After 4096 bytes read and 1000 written, begin is
    // 1000 and end 4096: no room until the other 3096 are out and drain sets both back to 0.
    bool hasRoom() const { return end < bytes.size(); }
    bool hasData() const { return begin < end; }
    void fill(int fd)
    {
        ssize_t n = ::read(fd, bytes.data() + end, bytes.size() - end);
        if (n > 0)
            end += size_t(n);
    }
    void drain(int fd)
    {
        ssize_t n = ::write(fd, bytes.data() + begin, end - begin);
        if (n > 0)
            begin += size_t(n);
        if (begin == end)
            begin = end = 0;
    }
};
} // namespace

PseudoTerminalC::~PseudoTerminalC()
{
    close();
}

Rc PseudoTerminalC::open()
{
    return open(true);
}

// The members are set only after every step has succeeded, so a failure leaves the terminal
// closed. errno is saved first each time, because ::close could change it.
Rc PseudoTerminalC::open(bool wakeable)
{
    close();
    // Each call here is dear on a start (twelve terminals before the first
    // frame): the master is non-blocking from its open, and grantpt is left
    // out (with devpts the kernel makes the device side with its owner and
    // mode; glibc's grantpt only asks for the number again).
    int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (master < 0)
        return rcFromErrno(errno);
    char name[PATH_MAX] = {};
    if (::unlockpt(master) != 0 || ::ptsname_r(master, name, sizeof name) != 0)
    {
        int err = errno;
        ::close(master);
        return rcFromErrno(err);
    }
    // The device side through the master, without walking "/dev/pts/N";
    // by the name where the kernel cannot.
    int device = ::ioctl(master, TIOCGPTPEER, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (device < 0)
        device = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (device < 0)
    {
        int err = errno;
        ::close(master);
        return rcFromErrno(err);
    }
    // Raw before anyone else opens it: until the instrument configures its
    // end, the line discipline would echo and turn CR into LF.
    setRawLine(device);
    const int wake = wakeable ? ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK) : -1;
    if (wakeable && wake < 0)
    {
        int err = errno;
        ::close(device);
        ::close(master);
        return rcFromErrno(err);
    }
    m_wakeFd = wake;
    m_master = master;
    m_keptDevice = device;
    m_path = name;
    return Rc::Ok;
}

void PseudoTerminalC::close()
{
    closeFd(m_master);
    closeFd(m_keptDevice);
    closeFd(m_wakeFd);
    m_path.clear();
}

bool PseudoTerminalC::readMaster(void* buffer, size_t size, size_t& count)
{
    count = 0;
    if (m_master < 0)
        return false;
    ssize_t n = ::read(m_master, buffer, size);
    if (n > 0)
        count = size_t(n);
    // EAGAIN is no failure: nothing was waiting, and the caller gets true with a count of 0.
    return n >= 0 || errno == EAGAIN;
}

bool PseudoTerminalC::waitMaster(int timeoutMs)
{
    PseudoTerminalC* const self = this;
    bool ready = false;
    return waitMasters(&self, 1, &ready, timeoutMs);
}

bool PseudoTerminalC::waitMasters(PseudoTerminalC* const* terminals, size_t count, bool* ready, int timeoutMs)
{
    // The usual one or two terminals poll from the stack: the boards wait
    // here for every line.
    constexpr size_t LOCAL_TERMINALS = 4;
    pollfd local[2 * LOCAL_TERMINALS];
    std::vector<pollfd> more;
    pollfd* p = local;
    if (count > LOCAL_TERMINALS)
    {
        more.resize(2 * count);
        p = more.data();
    }
    // Each terminal takes two entries, its master at 2 * i and its eventfd at 2 * i + 1. A
    // terminal opened without an eventfd has -1 there, which poll ignores.
    for (size_t i = 0; i < count; ++i)
    {
        ready[i] = false;
        if (terminals[i]->m_master < 0)
            return false;
        p[2 * i] = {terminals[i]->m_master, POLLIN, 0};
        p[2 * i + 1] = {terminals[i]->m_wakeFd, POLLIN, 0};
    }
    if (count == 0 || ::poll(p, nfds_t(2 * count), timeoutMs) <= 0)
        return false;
    bool any = false;
    for (size_t i = 0; i < count; ++i)
    {
        // An interrupt wins over input that came at the same time; the input stays in the terminal
        // for the next read.
        if (p[2 * i + 1].revents & POLLIN)
            return false;
        ready[i] = (p[2 * i].revents & POLLIN) != 0;
        any = any || ready[i];
    }
    return any;
}

void PseudoTerminalC::interruptWait()
{
    // The write raises the eventfd's counter, which stays readable until it is read; that is why
    // an interrupt also ends a wait that starts later.
    uint64_t one = 1;
    if (m_wakeFd >= 0)
        (void)!::write(m_wakeFd, &one, sizeof one);
}

void PseudoTerminalC::clearInterrupt()
{
    // One read sets the counter back to 0 however many interrupts were written. The eventfd is
    // non-blocking, so this returns at once when there was none.
    uint64_t value = 0;
    if (m_wakeFd >= 0)
        (void)!::read(m_wakeFd, &value, sizeof value);
}

bool PseudoTerminalC::writeMaster(const void* buffer, size_t size, size_t& count)
{
    count = 0;
    if (m_master < 0)
        return false;
    ssize_t n = ::write(m_master, buffer, size);
    if (n > 0)
        count = size_t(n);
    return n >= 0 || errno == EAGAIN;
}

NullModemLinkC::~NullModemLinkC()
{
    close();
}

Rc NullModemLinkC::open(size_t cables)
{
    close();
    Rc rc = cables == 0 ? Rc::InvalidArgument : Rc::Ok;
    for (size_t i = 0; i < cables && rc == Rc::Ok; ++i)
    {
        auto instrument = std::make_unique<PseudoTerminalC>();
        auto client = std::make_unique<PseudoTerminalC>();
        // The relay waits on the link's own wake-up, not on the terminals'.
        rc = instrument->open(false);
        if (rc == Rc::Ok)
            rc = client->open(false);
        m_instrument.push_back(std::move(instrument));
        m_client.push_back(std::move(client));
    }
    m_wakeFd = rc == Rc::Ok ? ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK) : -1;
    if (rc == Rc::Ok && m_wakeFd < 0)
        rc = rcFromErrno(errno);
    if (rc != Rc::Ok)
    {
        close();
        return rc;
    }
    if (!m_thread.start([this](ThreadC&) { relay(); }))
    {
        close();
        return Rc::IoError;
    }
    return Rc::Ok;
}

void NullModemLinkC::close()
{
    // The order matters: the relay uses the masters and m_wakeFd, so it is woken and joined before
    // they are closed.
    if (m_thread.isRunning())
    {
        uint64_t one = 1;
        (void)!::write(m_wakeFd, &one, sizeof one);
    }
    m_thread.join();
    closeFd(m_wakeFd);
    m_instrument.clear();
    m_client.clear();
}

void NullModemLinkC::relay()
{
    // Per cable: bytes on their way to the client, then to the instrument.
    const size_t count = m_instrument.size();
    std::vector<RelayBufferT> toClient(count);
    std::vector<RelayBufferT> toInstrument(count);
    std::vector<pollfd> fds(2 * count + 1);
    for (;;)
    {
        for (size_t i = 0; i < count; ++i)
        {
            // Input is asked for only while the buffer it goes to has room, output only while
            // there are bytes for it. Polling for output with an empty buffer would return at once
            // and spin.
            fds[2 * i] = {m_instrument[i]->m_master,
                          short((toClient[i].hasRoom() ? POLLIN : 0) | (toInstrument[i].hasData() ? POLLOUT : 0)), 0};
            fds[2 * i + 1] = {m_client[i]->m_master,
                              short((toInstrument[i].hasRoom() ? POLLIN : 0) | (toClient[i].hasData() ? POLLOUT : 0)),
                              0};
        }
        fds[2 * count] = {m_wakeFd, POLLIN, 0};
        // After a signal the entries still have the revents of 0 set above, so the round copies
        // nothing and polls again.
        if (::poll(fds.data(), nfds_t(fds.size()), -1) < 0 && errno != EINTR)
            return;
        if (fds[2 * count].revents & POLLIN)
            return;
        for (size_t i = 0; i < count; ++i)
        {
            const int a = m_instrument[i]->m_master;
            const int b = m_client[i]->m_master;
            if (fds[2 * i].revents & POLLIN)
                toClient[i].fill(a);
            if (fds[2 * i + 1].revents & POLLIN)
                toInstrument[i].fill(b);
            if (fds[2 * i].revents & POLLOUT)
                toInstrument[i].drain(a);
            if (fds[2 * i + 1].revents & POLLOUT)
                toClient[i].drain(b);
        }
    }
}

Rc publishLink(const std::string& linkPath, const std::string& target)
{
    std::error_code ec;
    std::filesystem::path link(linkPath);
    std::filesystem::create_directories(link.parent_path(), ec);
    if (ec)
        return rcFromErrno(ec.value());
    // rename replaces the old link in one step, whereas symlink fails on a name that exists.
    // Therefore the link is made under a second name, after removing one left by an earlier run.
    std::string temp = linkPath + ".new";
    ::unlink(temp.c_str());
    if (::symlink(target.c_str(), temp.c_str()) != 0)
        return rcFromErrno(errno);
    if (::rename(temp.c_str(), linkPath.c_str()) != 0)
    {
        int err = errno;
        ::unlink(temp.c_str());
        return rcFromErrno(err);
    }
    return Rc::Ok;
}

namespace
{
sigset_t terminationSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}
} // namespace

void blockTerminationSignals()
{
    sigset_t set = terminationSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

Rc removeLink(const std::string& linkPath)
{
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose device is gone can be removed too.
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(linkPath, ec)))
        return Rc::NotFound;
    return ::unlink(linkPath.c_str()) == 0 ? Rc::Ok : rcFromErrno(errno);
}

void waitForTerminationSignal()
{
    sigset_t set = terminationSignals();
    // sigwait needs the signals blocked in the calling thread; blocking them again after
    // blockTerminationSignals changes nothing.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    int sig = 0;
    sigwait(&set, &sig);
}

} // namespace plat
