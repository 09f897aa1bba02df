#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/programs/roads/road3d/CommonBaseDlg.h"

class CoordinateAdgC;
class PointNoAdgC;
class SelectionListAdgC;
class SoftkeysAdgC;

// Between the elements of a new horizontal alignment: the start point and
// chainage of the alignment (12120), or where the last element ends
// (12650, the continuation). The next element is chosen here, or the end
// of the alignment, which stores it as its job.
class StartPointDlgC : public CommonBaseDlg
{
public:
    static constexpr std::int16_t START_ID = 12120;
    static constexpr std::int16_t CONTINUE_ID = 12650;
    // Offsets from the dialog id.
    static constexpr std::int16_t CHAINAGE_FIELD = 1;
    static constexpr std::int16_t POINT_FIELD = 2;
    static constexpr std::int16_t EASTING_FIELD = 3;
    static constexpr std::int16_t NORTHING_FIELD = 4;
    static constexpr std::int16_t NEXT_LIST = 5;
    static constexpr std::int16_t SOFTKEYS = 6;
    static constexpr std::int16_t KEY_MEASURE = 7;
    static constexpr std::int16_t KEY_CONTINUE = 8;
    static constexpr std::int16_t KEY_LAST = 9;
    static constexpr std::int16_t KEY_SEARCH = 10;
    static constexpr std::int16_t KEY_LIST = 11;
    static constexpr std::int16_t KEY_SEARCH_ID = 12;
    // The items of the next element list.
    static constexpr TEXT_ID NEXT_STRAIGHT = 12817;
    static constexpr TEXT_ID NEXT_CURVE = 12818;
    static constexpr TEXT_ID NEXT_SPIRAL = 12819;
    static constexpr TEXT_ID NEXT_PARTIAL = 12821;
    static constexpr TEXT_ID NEXT_END = 12822;

    explicit StartPointDlgC(std::int16_t dialogId);
    ~StartPointDlgC() override;
    StartPointDlgC(const StartPointDlgC&) = delete;
    StartPointDlgC& operator=(const StartPointDlgC&) = delete;

    bool isUsable() const override;
    void activate() override;
    void deactivate() override {}
    void onEscape(CommandC*& command) override;

    void continueAlignment(CommandC*& command);
    void editLastElement(CommandC*& command);

    double getChainage() const { return m_chainage; }
    void setChainage(double chainage) { m_chainage = chainage; }
    FixStringT& getPointText() { return m_pointText; }
    void setPoint(const char* id, double easting, double northing);
    SelectionListAdgC& getNextList() const { return *m_nextList; }
    // Chooses the next element by its text id.
    void chooseNext(TEXT_ID item);

private:
    void onCommand(CommandC*& command) override;
    void endAlignment(CommandC*& command);

    double m_chainage;
    FixStringT m_pointText;
    CoordinateAdgC* m_chainageField;
    PointNoAdgC* m_pointField;
    CoordinateAdgC* m_eastingField;
    CoordinateAdgC* m_northingField;
    SelectionListAdgC* m_nextList;
    SoftkeysAdgC* m_softkeys;
    UserCmdC m_command;
    std::uint8_t m_firstActivation;
};
