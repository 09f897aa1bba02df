#include "app/services/TiltStateT.h"

#include "app/framework/DevFacade.h"
#include "app/services/InfoFixDlgC.h"

namespace
{
const unsigned short TILT_COMPENSATOR = 179;
const unsigned short TILT_COMPENSATOR_FOLLOWER = 176;
const unsigned short TILT_CORRECTION_FIRST = 173;
const unsigned short TILT_CORRECTION_SECOND = 178;

bool g_tiltApplyEnabled = true;

short readTiltStatus(unsigned short id)
{
    short value = 0;
    if (devGetStatus(id, value) != 0)
        return 0;
    return value;
}

void writeTiltStatusIfDifferent(unsigned short id, short value)
{
    short current = 0;
    if (devGetStatus(id, current) != 0 || current != value)
        devSetStatus(id, value);
}

void showTiltFixedBox()
{
    InfoFixDlgC box;
    box.run();
}
} // namespace

TiltStateT::TiltStateT() : m_compensatorRead(-1), m_correctionRead(-1), m_compensator(-1), m_correction(-1), m_read(false)
{
}

void TiltStateT::read()
{
    m_read = true;
    short compensator = 0;
    if (devGetStatus(TILT_COMPENSATOR, compensator) == 0)
        m_compensator = compensator;
    m_correction = readTiltStatus(TILT_CORRECTION_FIRST) + readTiltStatus(TILT_CORRECTION_SECOND);
    m_compensatorRead = m_compensator;
    m_correctionRead = m_correction;
}

void TiltStateT::apply() const
{
    if (!m_read || !g_tiltApplyEnabled)
        return;
    const short compensator = m_compensator == 1 ? 1 : 0;
    writeTiltStatusIfDifferent(TILT_COMPENSATOR, compensator);
    writeTiltStatusIfDifferent(TILT_COMPENSATOR_FOLLOWER, compensator);
    writeTiltStatusIfDifferent(TILT_CORRECTION_FIRST, m_correction == 1 || m_correction == 2 ? 1 : 0);
    writeTiltStatusIfDifferent(TILT_CORRECTION_SECOND, m_correction == 2 ? 1 : 0);
}

void TiltStateT::setDefaults()
{
    m_compensator = 1;
    m_correction = 2;
}

void TiltStateT::restore()
{
    m_compensator = m_compensatorRead;
    m_correction = m_correctionRead;
}

int TiltStateT::isChanged() const
{
    return m_compensator != m_compensatorRead || m_correction != m_correctionRead ? 1 : 0;
}

bool isTiltApplyEnabled()
{
    return g_tiltApplyEnabled;
}

void setTiltApplyEnabled(bool on)
{
    g_tiltApplyEnabled = on;
}

bool isStatusFixed(unsigned short id)
{
    unsigned short maximum = 0;
    bool readable = false;
    bool writable = false;
    bool fixed = false;
    devGetStatusInfo(id, maximum, readable, writable, fixed);
    return fixed;
}

int checkTiltCorrectionFixed(bool show)
{
    if (!isStatusFixed(TILT_CORRECTION_FIRST) && !isStatusFixed(TILT_CORRECTION_SECOND))
        return 0;
    if (show)
        showTiltFixedBox();
    return 1;
}

int checkCompensatorFixed(bool show)
{
    if (!isStatusFixed(TILT_COMPENSATOR))
        return 0;
    if (show)
        showTiltFixedBox();
    return 1;
}
