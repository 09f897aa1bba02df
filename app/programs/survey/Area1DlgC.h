#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/programs/survey/AreaMeasBaseDlgC.h"

class PolygonalAdgC;
class StringAdgC;

// The area program's collecting dialog (4900): measures or takes boundary
// points, shows the count, the polygon, area, perimeter, 3D area and volume
// live, records the area result (4929) and opens the volume (4937) and the
// reference plane (4939).
class Area1DlgC : public AreaMeasBaseDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 4900;
    static constexpr std::int16_t COUNT_TEXT = 4901;
    static constexpr std::int16_t PERIMETER = 4921;
    static constexpr std::int16_t AREA_TEXT = 4922;
    static constexpr std::int16_t POLYGON = 4935;
    static constexpr std::int16_t VOLUME_TEXT = 4936;
    static constexpr std::int16_t AREA_3D_TEXT = 4938;
    static constexpr std::int16_t KEY_REMOVE_LAST = 4934;
    static constexpr std::int16_t KEY_VOLUME = 4937;
    static constexpr std::int16_t KEY_PLANE = 4939;

    explicit Area1DlgC(AreaC* application);
    ~Area1DlgC() override;

    const FixStringT& getCountText() const { return m_countText; }
    const FixStringT& getAreaText() const { return m_areaTexts[0]; }
    const FixStringT& getArea3DText() const { return m_area3DText; }
    const FixStringT& getVolumeText() const { return m_volumeText; }
    double getPerimeter() const { return m_perimeter; }
    void recordArea(CommandC*& command);
    // The polygon view repaints on a count change only: told after each
    // change of the point list, and when the program resumes (a point may
    // have been edited above it).
    void pointsChanged();

protected:
    void measureAndRecord(CommandC*& command) override;
    void recordOnly(CommandC*& command) override;
    void takeFoundPoint() override;
    void onOwnSoftkey(std::int16_t softkey, CommandC*& command) override;
    void refreshResults() override;

private:
    void storeAreaResult();

    FixStringT m_countText;
    FixStringT m_areaTexts[3];
    FixStringT m_area3DText;
    FixStringT m_volumeText;
    double m_perimeter;
    StringAdgC* m_texts[6];
    DistanceAdgC* m_perimeterField;
    PolygonalAdgC* m_polygon;
};
