#pragma once
#include <cstdint>

#include "app/framework/UserCmdC.h"
#include "app/programs/roads/road3d/CommonBaseDlg.h"

class CoordinateAdgC;
class DistanceAdgC;
class SelectionListAdgC;
class SoftkeysAdgC;

// Between the elements of a profile (12240): the start chainage and height
// of a new profile, then (read-only) where the last element ends; the next
// element is chosen here, or the end of the profile, which stores it as
// its job.
class DefVerticalAlgnDlgC : public CommonBaseDlg
{
public:
    static constexpr std::int16_t DIALOG_ID = 12240;
    static constexpr std::int16_t CHAINAGE_FIELD = 12241;
    static constexpr std::int16_t HEIGHT_FIELD = 12242;
    static constexpr std::int16_t NEXT_LIST = 12243;
    static constexpr std::int16_t SOFTKEYS = 12244;
    static constexpr std::int16_t KEY_EDIT = 12245;
    static constexpr std::int16_t KEY_CONTINUE = 12246;
    static constexpr TEXT_ID NEXT_STRAIGHT = 12817;
    static constexpr TEXT_ID NEXT_CURVE = 12818;
    static constexpr TEXT_ID NEXT_PARABOLA = 12820;
    static constexpr TEXT_ID NEXT_END = 12822;

    DefVerticalAlgnDlgC();
    ~DefVerticalAlgnDlgC() override;
    DefVerticalAlgnDlgC(const DefVerticalAlgnDlgC&) = delete;
    DefVerticalAlgnDlgC& operator=(const DefVerticalAlgnDlgC&) = delete;

    bool isUsable() const override;
    void activate() override;
    void deactivate() override {}
    void onEscape(CommandC*& command) override;

    void editCurrentElement(CommandC*& command);
    void continueProfile(CommandC*& command);

    double getStartChainage() const { return m_startChainage; }
    double getStartHeight() const { return m_startHeight; }
    void setStart(double chainage, double height)
    {
        m_startChainage = chainage;
        m_startHeight = height;
    }
    void chooseNext(TEXT_ID item);
    bool isStartLocked() const;

private:
    void onCommand(CommandC*& command) override;

    double m_startChainage;
    double m_startHeight;
    CoordinateAdgC* m_chainageField;
    DistanceAdgC* m_heightField;
    SelectionListAdgC* m_nextList;
    SoftkeysAdgC* m_softkeys;
    UserCmdC m_command;
    std::uint8_t m_firstActivation;
};
