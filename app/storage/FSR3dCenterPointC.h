#pragma once
#include <string>

#include "app/storage/FSFieldbookItemC.h"

// A centre-line point of the road 3D program (item type 81), found by its
// id: the two coordinates of the alignment's point and its height. The
// record reference it holds is not stored.
class FSR3dCenterPointC : public FSFieldbookItemC
{
public:
    FSR3dCenterPointC();
    ~FSR3dCenterPointC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;
    void getTextId(std::string& textId) const override { textId = m_pointId; }

    const char* getPointId() const { return m_pointId; }
    void setPointId(const char* text)
    {
        copyText(m_pointId, text);
        clearSaved();
    }
    double getX() const { return m_x; }
    void setX(double value)
    {
        m_x = value;
        clearSaved();
    }
    double getY() const { return m_y; }
    void setY(double value)
    {
        m_y = value;
        clearSaved();
    }
    double getHeight() const { return m_height; }
    void setHeight(double value)
    {
        m_height = value;
        clearSaved();
    }
    const FSRecordRefT& getLinkRef() const { return m_linkRef; }
    bool setLinkRef(const FSRecordRefT& ref) { return holdRef(m_linkRef, ref); }

private:
    bool fields(FSFieldListC& fields);

    char m_pointId[FS_TEXT_CAPACITY] = {};
    double m_x = 0.0;
    double m_y = 0.0;
    double m_height = 0.0;
    FSRecordRefT m_linkRef;
};
