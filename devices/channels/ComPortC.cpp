#include "devices/channels/ComPortC.h"

ComPortC::~ComPortC() = default;

bool ComPortC::open()
{
    return false;
}

bool ComPortC::close()
{
    return false;
}

bool ComPortC::isOpen()
{
    return false;
}

bool ComPortC::read(void*, unsigned long, unsigned long& count)
{
    count = 0;
    return false;
}

bool ComPortC::write(const void*, unsigned long, unsigned long& count)
{
    count = 0;
    return false;
}

bool ComPortC::purge()
{
    return false;
}

bool ComPortC::waitForInput()
{
    return true;
}

void ComPortC::interrupt() {}

void ComPortC::clearInterrupt() {}
