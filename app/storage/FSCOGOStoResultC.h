/*
 * Carries the stake-out figures of one point between the code that computes them and the stored
 * record. The class derives nothing: the caller sets the heights and the differences separately,
 * and write() stores them as they are. Each setter calls clearSaved() after its change.
 */
#pragma once

#include "app/storage/FSFieldbookItemC.h"

// One point staked by COGO or the reference-plane stake-out (item type
// 41): design and target height and the three differences.
class FSCOGOStoResultC : public FSFieldbookItemC
{
public:
    FSCOGOStoResultC();
    ~FSCOGOStoResultC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    // Returns the object's own buffer; it changes with the next setPointId() or read().
    const char* getPointId() const { return m_pointId; }
    void setPointId(const char* text)
    {
        copyText(m_pointId, text);
        clearSaved();
    }
    double getDesignHeight() const { return m_designHeight; }
    void setDesignHeight(double value)
    {
        m_designHeight = value;
        clearSaved();
    }
    double getTargetHeight() const { return m_targetHeight; }
    void setTargetHeight(double value)
    {
        m_targetHeight = value;
        clearSaved();
    }
    double getDistanceDifference() const { return m_distanceDifference; }
    void setDistanceDifference(double value)
    {
        m_distanceDifference = value;
        clearSaved();
    }
    // Not recomputed when the design or target height changes, so a caller that changes a height
    // must set this as well.
    double getHeightDifference() const { return m_heightDifference; }
    void setHeightDifference(double value)
    {
        m_heightDifference = value;
        clearSaved();
    }
    double getAngleDifference() const { return m_angleDifference; }
    void setAngleDifference(double value)
    {
        m_angleDifference = value;
        clearSaved();
    }

private:
    bool fields(FSFieldListC& fields);

    char m_pointId[FS_TEXT_CAPACITY] = {};
    // All figures start at 0.0, so a value that was never set cannot be told from a real zero.
    double m_designHeight = 0.0;
    double m_targetHeight = 0.0;
    double m_distanceDifference = 0.0;
    double m_heightDifference = 0.0;
    double m_angleDifference = 0.0;
};
