#pragma once

#include "app/storage/FSFieldListC.h"
#include "platform/CoreTypes.h"

// The point value of an alignment element (not a record): the point's id
// and its two coordinates as the alignment kernel's point gives them (for
// profile elements the chainage and the height). The id has 16 bytes, so at
// most 15 characters.
class FSR3dPointC
{
public:
    static constexpr int ID_CAPACITY = 16;

    FSR3dPointC() = default;
    FSR3dPointC(const char* pointId, double x, double y);
    FSR3dPointC(const FSR3dPointC&) = default;
    FSR3dPointC& operator=(const FSR3dPointC&) = default;
    virtual ~FSR3dPointC() = default;

    const char* getPointId() const { return m_pointId; }
    // A longer id is cut to its first 15 characters; nullptr empties it.
    void setPointId(const char* pointId);
    double getX() const { return m_x; }
    void setX(double x) { m_x = x; }
    double getY() const { return m_y; }
    void setY(double y) { m_y = y; }

    // Id, first and second coordinate, in blob order.
    bool fields(FSFieldListC& fields);

private:
    char m_pointId[ID_CAPACITY] = {};
    double m_x = INVALID_DOUBLE;
    double m_y = INVALID_DOUBLE;
};
