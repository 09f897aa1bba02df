// The kernel's termios2 request, for speeds without a B constant. Kept apart
// from <termios.h>, whose structures clash with these.
#include <asm/ioctls.h>
#include <asm/termbits.h>

#include <cstdint>

extern "C" int ioctl(int fd, unsigned long request, ...);

namespace plat
{

bool setCustomBaud(int fd, uint32_t baud)
{
    struct termios2 tio = {};
    // The current settings are read first so that only the speed fields change and the rest goes
    // back as it was.
    if (ioctl(fd, TCGETS2, &tio) != 0)
        return false;
    tio.c_cflag &= ~CBAUD;
    tio.c_cflag |= BOTHER;
    // The input speed has its own bits, the output speed's shifted up by IBSHIFT. BOTHER in both
    // places makes the kernel take c_ispeed and c_ospeed as plain numbers.
    tio.c_cflag &= ~(CBAUD << IBSHIFT);
    tio.c_cflag |= BOTHER << IBSHIFT;
    tio.c_ispeed = baud;
    tio.c_ospeed = baud;
    return ioctl(fd, TCSETS2, &tio) == 0;
}

bool setRawLine(int fd)
{
    struct termios tio = {};
    if (ioctl(fd, TCGETS, &tio) != 0)
        return false;
    tio.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    tio.c_oflag &= ~tcflag_t(OPOST);
    tio.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // CSIZE is a mask of several bits, so the old size is cleared before CS8 is set.
    tio.c_cflag &= ~tcflag_t(CSIZE | PARENB);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    // A read of the descriptor is satisfied by one byte, with no timer between bytes.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    return ioctl(fd, TCSETS, &tio) == 0;
}

uint32_t readCustomBaud(int fd)
{
    struct termios2 tio = {};
    if (ioctl(fd, TCGETS2, &tio) != 0)
        return 0;
    return tio.c_ospeed;
}

} // namespace plat
