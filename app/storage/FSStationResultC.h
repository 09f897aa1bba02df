#pragma once
#include <cstdint>

#include "app/storage/FSFieldbookItemC.h"

// The accuracy of a computed station (item type 4): standard deviations of
// easting, northing, height and position. The station link is not stored.
class FSStationResultC : public FSFieldbookItemC
{
public:
    FSStationResultC();
    ~FSStationResultC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    double getSigmaEasting() const { return m_sigmaEasting; }
    void setSigmaEasting(double value)
    {
        m_sigmaEasting = value;
        clearSaved();
    }
    double getSigmaNorthing() const { return m_sigmaNorthing; }
    void setSigmaNorthing(double value)
    {
        m_sigmaNorthing = value;
        clearSaved();
    }
    double getSigmaHeight() const { return m_sigmaHeight; }
    void setSigmaHeight(double value)
    {
        m_sigmaHeight = value;
        clearSaved();
    }
    double getSigmaPosition() const { return m_sigmaPosition; }
    void setSigmaPosition(double value)
    {
        m_sigmaPosition = value;
        clearSaved();
    }
    // The held station link, else the nearest station before the record.
    void getStationRef(FSRecordRefT& ref) { getLinkedRef(ref, FS_ITEM_STATION, m_stationRef, true); }
    bool setStationRef(const FSRecordRefT& ref) { return holdRef(m_stationRef, ref); }

private:
    bool fields(FSFieldListC& fields);

    double m_sigmaEasting = 0.0;
    double m_sigmaNorthing = 0.0;
    double m_sigmaHeight = 0.0;
    double m_sigmaPosition = 0.0;
    FSRecordRefT m_stationRef;
};
