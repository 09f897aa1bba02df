#pragma once

#include "app/storage/FSFieldbookItemC.h"

// One point computed by COGO (item type 38). The point id is stored before
// the task label.
class FSXYResultC : public FSFieldbookItemC
{
public:
    FSXYResultC();
    ~FSXYResultC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    const char* getPointId() const { return m_pointId; }
    void setPointId(const char* text)
    {
        copyText(m_pointId, text);
        clearSaved();
    }
    const char* getTaskLabel() const { return m_taskLabel; }
    void setTaskLabel(const char* text)
    {
        copyText(m_taskLabel, text);
        clearSaved();
    }
    double getEasting() const { return m_easting; }
    void setEasting(double value)
    {
        m_easting = value;
        clearSaved();
    }
    double getNorthing() const { return m_northing; }
    void setNorthing(double value)
    {
        m_northing = value;
        clearSaved();
    }

private:
    bool fields(FSFieldListC& fields);

    char m_pointId[FS_TEXT_CAPACITY] = {};
    char m_taskLabel[FS_TEXT_CAPACITY] = {};
    double m_easting = 0.0;
    double m_northing = 0.0;
};
