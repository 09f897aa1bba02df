/*
 * Shows one straight and derives its chainages, length and azimuth, while the end point itself
 * comes through the base class. refreshValues takes the figures from the path's current line on a
 * read-back, or from a preview line once a point was taken. buildElement makes a fresh line from
 * the working point to the end point and hands it to putBuilt.
 */
#include "app/programs/roads/road3d/HorStraightDlgC.h"

#include <memory>

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/programs/roads/alignment/PathC.h"
#include "app/programs/roads/road3d/Road3DEditorSupport.h"
#include "app/services/GmpGeometry.h"

using road3dedit::isSet;

HorStraightDlgC::HorStraightDlgC(std::int16_t dialogId, std::int32_t mode)
    : SegmentDlgC(dialogId, mode), m_startChainage(INVALID_DOUBLE), m_endChainage(INVALID_DOUBLE),
      m_length(INVALID_DOUBLE), m_azimuth(INVALID_DOUBLE)
{
    const std::int16_t d = dialogId;
    // The four fields get no command, so onCommand needs no branch for them; the values behind
    // them are set by refreshValues.
    m_startChainageField = new CoordinateAdgC(static_cast<std::int16_t>(d + START_CHAINAGE_FIELD), &m_startChainage,
                                              nullptr, 0, INVALID_DOUBLE);
    m_endChainageField = new CoordinateAdgC(static_cast<std::int16_t>(d + END_CHAINAGE_FIELD), &m_endChainage,
                                            nullptr, 0, INVALID_DOUBLE);
    m_lengthField =
        new CoordinateAdgC(static_cast<std::int16_t>(d + LENGTH_FIELD), &m_length, nullptr, 0, INVALID_DOUBLE);
    m_azimuthField = new AngleAdgC(static_cast<std::int16_t>(d + AZIMUTH_FIELD), &m_azimuth, nullptr, 0);
}

HorStraightDlgC::~HorStraightDlgC()
{
    hide();
    delete m_azimuthField;
    delete m_lengthField;
    delete m_endChainageField;
    delete m_startChainageField;
}

bool HorStraightDlgC::isUsable() const
{
    return SegmentDlgC::isUsable() && m_startChainageField->isUsable();
}

bool HorStraightDlgC::showsElement(const SegmentC& element) const
{
    return element.getKind() == SEGMENT_LINE;
}

void HorStraightDlgC::refreshValues()
{
    SegmentDlgC::refreshValues();
    PathC* path = getPath();
    // A new straight starts where the path ends so far: a path starting at 1000 with 250 of
    // elements gives 1250. Otherwise the start of the current segment counts.
    if (path != nullptr)
        m_startChainage = m_mode == MODE_NEW ? path->getStartChainage() + path->totalLength()
                                             : path->chainageAtSegmentStart();
    if (!isSet(m_startChainage))
        m_startChainage = INVALID_DOUBLE;
    if (readBack() && path != nullptr)
    {
        if (auto* straight = dynamic_cast<LineC*>(path->currentSegment()))
        {
            m_length = roadNumberOrInvalid(straight->length(PATH_HORIZONTAL));
            m_azimuth = roadNumberOrInvalid(straight->azimuth());
            m_endChainage = isSet(m_startChainage) && isSet(m_length) ? m_startChainage + m_length : INVALID_DOUBLE;
        }
    }
    RoadPointC* working = getWorkingPoint();
    // Runs after the read-back, so a taken point replaces the figures of the stored element. If
    // the preview line cannot be formed, the earlier figures stay.
    if (tookPoint() && working != nullptr && isSet(m_endEasting) && isSet(m_endNorthing) &&
        m_preview.setFromPoints(*working, makeEndPoint()) == 1)
    {
        m_length = roadNumberOrInvalid(m_preview.length(PATH_HORIZONTAL));
        azimuthAndDistance(working->getX(), working->getY(), m_endEasting, m_endNorthing, &m_azimuth, nullptr);
        // From 1250 a length of 100 ends at 1350; if either part is unset, so is the end.
        m_endChainage = isSet(m_startChainage) && isSet(m_length) ? m_startChainage + m_length : INVALID_DOUBLE;
    }
    // Comes last because the steps above still ask whether a point was taken.
    clearTakeFlags();
}

// The start chainage stays, as it does not depend on the end point being cleared.
void HorStraightDlgC::clearValues()
{
    m_endChainage = INVALID_DOUBLE;
    m_length = INVALID_DOUBLE;
    m_azimuth = INVALID_DOUBLE;
    SegmentDlgC::clearValues();
}

bool HorStraightDlgC::buildElement()
{
    if (!validateEndPoint())
        return false;
    auto straight = std::make_unique<LineC>();
    const bool built = straight->setFromPoints(*getWorkingPoint(), makeEndPoint()) == 1;
    // A failed build is passed on too, with its flag, and the line's ownership goes along.
    return putBuilt(std::move(straight), built);
}

void HorStraightDlgC::onCommand(CommandC*& command)
{
    if (m_mode != MODE_REVIEW && offsetOf(command) == SOFTKEYS && takeEditingKey(command))
        return;
    SegmentDlgC::onCommand(command);
}
