#pragma once

#include "app/storage/FSFieldbookItemC.h"
#include "platform/CoreTypes.h"

// COGO input of the intersection of two lines through four points (item
// type 48). The offsets are INVALID_DOUBLE until one is entered.
class FSFPEntC : public FSFieldbookItemC
{
public:
    FSFPEntC();
    ~FSFPEntC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    const char* getPointId1() const { return m_pointId1; }
    void setPointId1(const char* text)
    {
        copyText(m_pointId1, text);
        clearSaved();
    }
    const char* getPointId2() const { return m_pointId2; }
    void setPointId2(const char* text)
    {
        copyText(m_pointId2, text);
        clearSaved();
    }
    const char* getPointId3() const { return m_pointId3; }
    void setPointId3(const char* text)
    {
        copyText(m_pointId3, text);
        clearSaved();
    }
    const char* getPointId4() const { return m_pointId4; }
    void setPointId4(const char* text)
    {
        copyText(m_pointId4, text);
        clearSaved();
    }
    double getOffset1() const { return m_offset1; }
    void setOffset1(double value)
    {
        m_offset1 = value;
        clearSaved();
    }
    double getOffset2() const { return m_offset2; }
    void setOffset2(double value)
    {
        m_offset2 = value;
        clearSaved();
    }
    const char* getTaskLabel() const { return m_taskLabel; }
    void setTaskLabel(const char* text)
    {
        copyText(m_taskLabel, text);
        clearSaved();
    }

private:
    bool fields(FSFieldListC& fields);

    char m_pointId1[FS_TEXT_CAPACITY] = {};
    char m_pointId2[FS_TEXT_CAPACITY] = {};
    char m_pointId3[FS_TEXT_CAPACITY] = {};
    char m_pointId4[FS_TEXT_CAPACITY] = {};
    double m_offset1 = INVALID_DOUBLE;
    double m_offset2 = INVALID_DOUBLE;
    char m_taskLabel[FS_TEXT_CAPACITY] = {};
};
