#pragma once
#include "devices/interface/DunvExport.h"
#include "devices/interface/DunvTypes.h"

// Base of the device events. Producers build one on the stack and hand it to
// the event manager, which queues a heap clone; getters read the clone through
// these virtual accessors and delete it. The order of the virtual operations
// is part of the exported interface.
class DUNV_API TSEventC
{
public:
    // Kind of an event and the index of the queue that holds it.
    enum TypeT : int32_t
    {
        TYPE_KEY = 0,
        TYPE_COM_STR = 1,
        TYPE_EMPTY_LINE = 2,
        TYPE_POOL_CHANGED = 3,
        TYPE_MIRT_MSG = 4,
        TYPE_TIMER = 5,
        TYPE_TOUCH = 6,
        TYPE_ANGLE_MEAS = 7,
        TYPE_NONE = 8,
    };

    explicit TSEventC(TypeT type = TYPE_NONE);
    virtual ~TSEventC();

    virtual unsigned short GetTimerId() const;
    virtual unsigned short GetKeyCode() const;
    virtual void GetTouchCode(unsigned short& x, unsigned short& y) const;
    virtual EVENT_TYPE GetMessageCode() const;
    virtual SPL_POOL_SELECT GetPoolID() const;
    virtual unsigned short GetPoolEntryID() const;
    virtual bool CopyCOMString(char* buffer, unsigned size, unsigned& needed) const;
    virtual uint32_t GetStrLength() const;
    // A heap copy of the same class and payload, or null without memory.
    virtual TSEventC* Clone() const = 0;
    // A received line that came on the cable or USB channel.
    virtual bool IsWiredLine() const;

    TypeT GetEventType() const { return m_type; }

protected:
    TSEventC(const TSEventC&) = default;
    TSEventC& operator=(const TSEventC&) = default;

private:
    TypeT m_type;
};
