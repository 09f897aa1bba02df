#pragma once
#include <cstdint>

#include "app/storage/FSFieldbookItemC.h"

// A remote height (item type 17): the height of the remote point over the
// base point, with the base point's position. The base northing is stored
// before the base easting.
class FSRemoteHeightResultC : public FSFieldbookItemC
{
public:
    FSRemoteHeightResultC();
    ~FSRemoteHeightResultC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    double getRemoteHeight() const { return m_remoteHeight; }
    void setRemoteHeight(double value)
    {
        m_remoteHeight = value;
        clearSaved();
    }
    const char* getPointId() const { return m_pointId; }
    void setPointId(const char* text)
    {
        copyText(m_pointId, text);
        clearSaved();
    }
    const char* getBasePointId() const { return m_basePointId; }
    void setBasePointId(const char* text)
    {
        copyText(m_basePointId, text);
        clearSaved();
    }
    double getDeltaEasting() const { return m_deltaEasting; }
    void setDeltaEasting(double value)
    {
        m_deltaEasting = value;
        clearSaved();
    }
    double getDeltaNorthing() const { return m_deltaNorthing; }
    void setDeltaNorthing(double value)
    {
        m_deltaNorthing = value;
        clearSaved();
    }
    double getBaseNorthing() const { return m_baseNorthing; }
    void setBaseNorthing(double value)
    {
        m_baseNorthing = value;
        clearSaved();
    }
    double getBaseEasting() const { return m_baseEasting; }
    void setBaseEasting(double value)
    {
        m_baseEasting = value;
        clearSaved();
    }
    double getBaseHeight() const { return m_baseHeight; }
    void setBaseHeight(double value)
    {
        m_baseHeight = value;
        clearSaved();
    }

private:
    bool fields(FSFieldListC& fields);

    double m_remoteHeight = 0.0;
    char m_pointId[FS_TEXT_CAPACITY] = {};
    char m_basePointId[FS_TEXT_CAPACITY] = {};
    double m_deltaEasting = 0.0;
    double m_deltaNorthing = 0.0;
    double m_baseNorthing = 0.0;
    double m_baseEasting = 0.0;
    double m_baseHeight = 0.0;
};
