#include "app/services/QuickCodeInputC.h"

#include <cstring>

#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/EventQueueIC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/graphics/BusyStateAdgC.h"
#include "app/services/CodeListManagerC.h"
#include "app/services/CodingApplC.h"
#include "app/services/CseNoCodelistMsgBoxC.h"
#include "app/services/PointIds.h"
#include "app/storage/FSCodelistIteratorC.h"
#include "app/storage/FSReadTransactionC.h"

bool QuickCodeInputC::s_recordRequest = false;

namespace
{
const std::int16_t QUICKCODE_BUSY_ADGET = 21;
const unsigned short QUICKCODE_POINT_ID_MODE_STATUS = 185;
// Number 0 selects this position.
const int QUICKCODE_POSITION_OF_ZERO = 100;
} // namespace

QuickCodeInputC::QuickCodeInputC()
    : m_manager(CodeListManagerC::instance()), m_firstDigit(-1), m_secondValue(-1), m_recorded(0), m_pointId{}
{
}

QuickCodeInputC::~QuickCodeInputC()
{
    m_manager = nullptr;
}

void QuickCodeInputC::onKey(EventC* event, CommandC*& command, const char* pointId, std::uint8_t appId)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (command != nullptr || key == nullptr)
        return;
    const std::int32_t code = key->getKeyCode();
    if (code < KEY_0 || code > KEY_9)
        return;
    const std::int16_t digit = static_cast<std::int16_t>(code - KEY_0);
    if (m_firstDigit < 0)
    {
        m_firstDigit = digit;
        command = new NopCmdC(0);
        return;
    }
    m_secondValue = digit;
    const int number = m_firstDigit * 10 + m_secondValue;
    m_firstDigit = -1;
    m_secondValue = -1;
    if (pointId != nullptr && pointId[0] != '\0')
    {
        std::strncpy(m_pointId, pointId, sizeof m_pointId - 1);
        m_pointId[sizeof m_pointId - 1] = '\0';
    }
    else
    {
        short mode = 0;
        devGetStatus(QUICKCODE_POINT_ID_MODE_STATUS, mode);
        char id[POINT_ID_BUFFER_SIZE] = {};
        findNextFreePointId(id, mode, false);
        std::memcpy(m_pointId, id, sizeof m_pointId);
        m_pointId[sizeof m_pointId - 1] = '\0';
    }
    switch (selectCode(number, m_pointId, appId))
    {
    case RESULT_MANDATORY: {
        auto* start = new ApplCmdC(0);
        start->setOperation(new CodingApplC(CodingApplC::MODE_ATTRIBUTES), APPL_OP_START);
        command = start;
        s_recordRequest = true;
        break;
    }
    case RESULT_TAKEN:
        if (EventQueueIC* queue = EventQueueIC::instance())
            queue->push(new KeyEvtC(KEY_TRIGGER_1, KEY_NO_CHAR));
        m_recorded = 1;
        command = new NopCmdC(0);
        break;
    default:
        command = new NopCmdC(0);
        break;
    }
}

int QuickCodeInputC::fail()
{
    CseNoCodelistMsgBoxC box;
    box.run();
    return RESULT_NONE;
}

int QuickCodeInputC::selectCode(int number, const char* pointId, std::uint8_t appId)
{
    int result = RESULT_FAILED;
    {
        // Only reads: the code list is locked once for all of them. The
        // box comes after, with no transaction held while it waits.
        FSReadTransactionC read;
        result = findAndTake(number, pointId, appId);
    }
    return result == RESULT_FAILED ? fail() : result;
}

int QuickCodeInputC::findAndTake(int number, const char* pointId, std::uint8_t appId)
{
    {
        FSCodelistIteratorC all;
        if (!all.start(false) || all.getCount() <= 0)
            return RESULT_FAILED;
    }
    BusyStateAdgC busy(QUICKCODE_BUSY_ADGET);
    busy.show();
    FSRecordRefT ref;
    if (findCodeByNumber(static_cast<std::int16_t>(number), ref))
    {
        FSCodelistC entry;
        if (!entry.load(ref))
            return RESULT_FAILED;
        m_manager->copyAttributeFlags(entry);
        m_manager->setCurrentCode(entry);
        if (m_manager->hasMandatoryAttribute())
            return RESULT_MANDATORY;
        m_manager->setPointId(pointId);
        m_manager->setAppId(appId);
        m_manager->setFilter("", true);
        m_manager->positionAt(ref, true);
        m_manager->setChanged(true);
        return RESULT_TAKEN;
    }
    if (m_manager->getCodeNo() != CodeListManagerC::NO_CODE_NO && number == m_manager->getCodeNo())
        return m_manager->hasMandatoryAttribute() ? RESULT_MANDATORY : RESULT_TAKEN;
    return selectByPosition(number, pointId, appId);
}

int QuickCodeInputC::selectByPosition(int number, const char* pointId, std::uint8_t appId)
{
    const int position = number == 0 ? QUICKCODE_POSITION_OF_ZERO : number;
    FSCodelistIteratorC codes;
    codes.setWrapAround(false);
    if (!codes.start(false) || codes.getCount() < position)
        return RESULT_FAILED;
    for (int i = 1; i < position; ++i)
        if (!codes.next())
            return RESULT_FAILED;
    FSRecordRefT ref;
    codes.getCurrentRef(ref);
    FSCodelistC entry;
    // A code with a number of its own is reached by that number only.
    if (!entry.load(ref) || entry.getCodeNo() >= 0)
        return RESULT_FAILED;
    m_manager->copyAttributeFlags(entry);
    m_manager->setCurrentCode(entry);
    if (m_manager->hasMandatoryAttribute())
        return RESULT_MANDATORY;
    m_manager->setPointId(pointId);
    m_manager->setAppId(appId);
    m_manager->setChanged(true);
    return RESULT_TAKEN;
}
