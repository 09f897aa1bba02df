#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/graphics/LeafWdgC.h"

class SoftkeysAdgIC;
class UIiStreamC;

// The softkey bar at the lower edge: up to four levels of up to four softkey
// ids, one level shown. Labels come from the dialog's softkeys adget and
// are cut to fit their key; level commands coming back up the chain switch
// the level and are answered here.
class QELM_API SoftkeysWdgC : public LeafWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 42;
    static constexpr int MAX_LEVELS = 4;
    static constexpr int MAX_ENTRIES = 4;
    static constexpr std::int16_t EMPTY_ID = 2;
    static constexpr std::int32_t FIRST_KEY = 31;

    SoftkeysWdgC();
    // recordType 42, 43 or 44 gives the keyboard variant 0, 1 or 2.
    explicit SoftkeysWdgC(WDG_TYPE recordType);
    ~SoftkeysWdgC() override;

    void draw(DisplayContextC* dc, CommandC*& passThrough) override;
    void filterCommand(CommandC*& command) override;
    void setAdget(AdgetC* adget) override;
    bool serialize(UIoStreamC& out) const override;
    bool isValid() const override;
    bool deserialize(UIiStreamC& in) override;
    bool isFocusable() const override;
    void clearContent(int state) override;

    // The softkey id under a key code 31 to 34 of the shown level; 2 when
    // the place shows no label or for any other key.
    std::int16_t getSoftkeyIdAt(std::int32_t keyCode) const;
    // 31 to 34, or 0 outside the bar.
    std::int32_t getKeyAtPoint(const PointT& point) const;
    // -1 outside the bar.
    std::int16_t getSoftkeyIdAtPoint(const PointT& point) const;
    void nextLevel();
    void previousLevel();
    void firstLevel();
    int setLevel(std::int16_t level);
    std::int16_t getLevel() const { return m_level; }
    std::int16_t getLastLevel() const { return m_lastLevel; }
    std::int32_t getBarMode() const { return m_barMode; }
    int addToLevel(std::int16_t level, std::int16_t labelTextId, std::int16_t softkeyId);
    void attachAdget();
    const FixStringT& getLabel(int place) const { return m_labels[place]; }
    const PointT& getTextPosition(int place) const { return m_textPositions[place]; }
    bool isShown(int place) const { return m_shown[place] != 0; }
    std::int32_t getKeyWidth() const { return m_keyWidth; }
    std::int32_t getBarHeight() const { return m_barHeight; }

private:
    struct EntryT
    {
        std::int16_t labelTextId;
        std::int16_t softkeyId;
    };

    void initGeometry();
    SoftkeysAdgIC* softkeysAdget() const;
    bool barFitsKeyboard() const;
    void rebuildLabels(DisplayContextC* dc, SoftkeysAdgIC& adget);

    EntryT m_table[MAX_LEVELS][MAX_ENTRIES];
    std::int16_t m_counts[MAX_LEVELS];
    std::int16_t m_lastLevel;
    std::int16_t m_level;
    FixStringT m_labels[MAX_ENTRIES];
    std::uint8_t m_shown[MAX_ENTRIES];
    std::uint8_t m_longPress[MAX_ENTRIES];
    SizeT m_cellSizes[MAX_ENTRIES + 1];
    PointT m_textPositions[MAX_ENTRIES];
    std::int16_t m_fontHeight;
    std::int16_t m_changeCount;
    std::int16_t m_labelLevel;
    std::int32_t m_barMode;
    std::int32_t m_keyWidth;
    std::int32_t m_barHeight;
};
