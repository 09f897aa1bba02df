/*
 * Holds the entered names for a plane offset: three points that span the plane, the point to
 * compare with it, and a label. It keeps ids and no coordinates, so whoever computes the offset
 * must look the points up. Setters copy the text in and then call clearSaved().
 */
#pragma once

#include "app/storage/FSFieldbookItemC.h"

// COGO input of a point's offset from a plane through three points (item
// type 42).
class FSCogoPlaneOffsetEnterC : public FSFieldbookItemC
{
public:
    FSCogoPlaneOffsetEnterC();
    ~FSCogoPlaneOffsetEnterC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    // Returns the object's own buffer, valid while the object lives and empty until set or read.
    const char* getPlanePointId1() const { return m_planePointId1; }
    void setPlanePointId1(const char* text)
    {
        copyText(m_planePointId1, text);
        clearSaved();
    }
    const char* getPlanePointId2() const { return m_planePointId2; }
    void setPlanePointId2(const char* text)
    {
        copyText(m_planePointId2, text);
        clearSaved();
    }
    const char* getPlanePointId3() const { return m_planePointId3; }
    void setPlanePointId3(const char* text)
    {
        copyText(m_planePointId3, text);
        clearSaved();
    }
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

private:
    bool fields(FSFieldListC& fields);

    char m_planePointId1[FS_TEXT_CAPACITY] = {};
    char m_planePointId2[FS_TEXT_CAPACITY] = {};
    char m_planePointId3[FS_TEXT_CAPACITY] = {};
    // The point whose offset is wanted, not one of the three that define the plane.
    char m_pointId[FS_TEXT_CAPACITY] = {};
    char m_taskLabel[FS_TEXT_CAPACITY] = {};
};
