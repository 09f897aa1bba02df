#pragma once
#include <cstdint>

#include "app/framework/EventC.h"
#include "app/graphics/PointT.h"

// A tap on the screen. (-1, -1) is the tap that only woke the screen saver;
// 0xFFFF in either coordinate means no point.
class TouchEvtC : public EventC
{
public:
    explicit TouchEvtC(const PointT& point);
    TouchEvtC(const TouchEvtC& other);
    TouchEvtC& operator=(const TouchEvtC& other);
    ~TouchEvtC() override;

    bool isSet() const override;
    // Copies the point out; answers isSet.
    bool getPoint(PointT& point) const;
    std::int32_t getX() const { return m_x; }
    std::int32_t getY() const { return m_y; }

    static TouchEvtC* fromEvent(EventC* event);
    static const TouchEvtC* fromEvent(const EventC* event);

private:
    std::int32_t m_x;
    std::int32_t m_y;
};
