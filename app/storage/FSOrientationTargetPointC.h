#pragma once
#include <cstdint>
#include <string>

#include "app/storage/FSFieldbookItemC.h"

// A backsight target of an orientation (item type 6). The station and
// orientation links are not stored.
class FSOrientationTargetPointC : public FSFieldbookItemC
{
public:
    FSOrientationTargetPointC();
    ~FSOrientationTargetPointC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;
    void getTextId(std::string& textId) const override { textId = m_pointId; }
    // Rewrites the stored row in the measurement job named in the record.
    bool update() { return updateInJob(); }

    const char* getPointId() const { return m_pointId; }
    void setPointId(const char* text)
    {
        copyText(m_pointId, text);
        clearSaved();
    }
    const char* getCode() const { return m_code; }
    void setCode(const char* text)
    {
        copyText(m_code, text);
        clearSaved();
    }
    uint8_t getTargetKind() const { return m_targetKind; }
    void setTargetKind(uint8_t value)
    {
        m_targetKind = value;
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
    double getHeight() const { return m_height; }
    void setHeight(double value)
    {
        m_height = value;
        clearSaved();
    }
    const char* getRemark() const { return m_remark; }
    void setRemark(const char* text)
    {
        copyText(m_remark, text);
        clearSaved();
    }
    double getSecondHeight() const { return m_secondHeight; }
    void setSecondHeight(double value)
    {
        m_secondHeight = value;
        clearSaved();
    }
    // The held station link, else the nearest station before the record.
    void getStationRef(FSRecordRefT& ref) { getLinkedRef(ref, FS_ITEM_STATION, m_stationRef, true); }
    bool setStationRef(const FSRecordRefT& ref) { return holdRef(m_stationRef, ref); }
    // The held orientation link, else the nearest orientation result before
    // (backward) or after the record.
    void getOrientationRef(FSRecordRefT& ref, bool backward)
    {
        getLinkedRef(ref, FS_ITEM_ORIENTATION_RESULT, m_orientationRef, backward);
    }
    bool setOrientationRef(const FSRecordRefT& ref) { return holdRef(m_orientationRef, ref); }

private:
    bool fields(FSFieldListC& fields);

    char m_pointId[FS_TEXT_CAPACITY] = {};
    char m_code[FS_TEXT_CAPACITY] = {};
    uint8_t m_targetKind = 0;
    double m_easting = 0.0;
    double m_northing = 0.0;
    double m_height = 0.0;
    char m_remark[FS_TEXT_CAPACITY] = {};
    double m_secondHeight = 0.0;
    FSRecordRefT m_stationRef;
    FSRecordRefT m_orientationRef;
};
