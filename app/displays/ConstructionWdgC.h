#pragma once
#include "app/displays/GraphicWdgC.h"
#include "app/graphics/PointT.h"

// The as-built check's plan (type 67) in the base line's system: line
// distances up, offsets to the right, the base line's start, the station and
// the measured point, scaled and centred anew on every draw. It stands at a
// fixed place whatever its layout says.
class ConstructionWdgC : public GraphicWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 67;

    ConstructionWdgC();
    ~ConstructionWdgC() override;

    bool deserialize(UIiStreamC& in) override;
    void draw(DisplayContextC* dc, CommandC*& passThrough) override;

    // Where the last draw put them, relative to the widget; the unset point when
    // absent. The scale in pixels per metre.
    const PointT& getPointAt() const { return m_pointAt; }
    const PointT& getStationAt() const { return m_stationAt; }
    const PointT& getOriginAt() const { return m_originAt; }
    double getScale() const { return m_scale; }
    std::int32_t getLineTop() const { return m_lineTop; }
    std::int32_t getLineBottom() const { return m_lineBottom; }

private:
    void place();

    BitmapRefC* m_background;
    std::int32_t m_width;
    std::int32_t m_height;
    std::int32_t m_lineTop;
    std::int32_t m_lineBottom;
    PointT m_pointAt;
    PointT m_stationAt;
    PointT m_originAt;
    double m_scale;
};
