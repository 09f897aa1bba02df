#pragma once

// The base of every port a channel or a sensor controller talks through.
// Each operation of the base does nothing and answers false.
class ComPortC
{
public:
    virtual ~ComPortC();
    virtual bool open();
    virtual bool close();
    virtual bool isOpen();
    virtual bool read(void* buffer, unsigned long size, unsigned long& count);
    virtual bool write(const void* buffer, unsigned long size, unsigned long& count);
    virtual bool purge();

    // For a reader thread that must sleep while nothing arrives: blocks until
    // input is pending (true) or interrupt is called (false). A port that
    // cannot wait answers true at once.
    virtual bool waitForInput();
    // Ends the current and every later wait and pause of the port, until
    // clearInterrupt; how a reader is stopped.
    virtual void interrupt();
    virtual void clearInterrupt();
};
