#pragma once
#include <cstdint>

#include "app/displays/GraphicWdgC.h"
#include "app/graphics/PointT.h"

// The electronic level of the level dialog (type 17, no adget): a vertical
// and a horizontal bubble scale and a circular level, drawn from the tilt it
// measures itself on every draw. Scales and level turn red (colour displays)
// when the tilt leaves them; an unreadable tilt (1290) shows them without
// bubbles, and code 8 repeats the kind of the last picture.
class LevelWdgC : public GraphicWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 17;
    static constexpr int BUBBLE_LIMIT = 33;
    static constexpr int CIRCLE_LIMIT = 27;

    LevelWdgC();
    ~LevelWdgC() override;

    void draw(DisplayContextC* dc, CommandC*& passThrough) override;

    // Tilt in radians to a signed pixel step of each scale.
    static int verticalStep(double tilt);
    static int horizontalStep(double tilt);
    static int circularStep(double tilt);
    // The circular bubble's offset from its base, within 27 pixels.
    static PointT circularOffset(double tilt1, double tilt2);

    bool showedNormalPicture() const { return m_normal; }
    // 1: the last draw showed the error picture; 0 the normal one; -1 none.
    int getLastPicture() const { return m_lastPicture; }

protected:
    bool bindsAdget() const override { return false; }

private:
    void drawError(DisplayContextC* dc, bool colour);
    void drawNormal(DisplayContextC* dc, bool colour, int d, int f, double tilt1, double tilt2);

    BitmapRefC* m_hScale;
    BitmapRefC* m_vScale;
    BitmapRefC* m_hScaleRed;
    BitmapRefC* m_vScaleRed;
    BitmapRefC* m_hBubble;
    BitmapRefC* m_vBubble;
    BitmapRefC* m_roundBubble;
    BitmapRefC* m_level;
    BitmapRefC* m_levelRed;
    BitmapRefC* m_arrows[4];
    PointT m_hScaleAt;
    PointT m_vScaleAt;
    PointT m_levelAt;
    PointT m_hBubbleBase;
    PointT m_vBubbleBase;
    PointT m_roundBubbleBase;
    bool m_normal;
    int m_lastPicture;
};
