#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/programs/iproad/RodDataDlgC.h"
#include "app/storage/FSPrincipalPtIteratorC.h"

class CoordinateAdgC;
class FSPrincipalPTC;
class RodApplC;
class SelectionListAdgC;
class SoftkeysAdgC;
class StringAdgC;

// A principal point entered as it is (31228): chainage, the element that
// begins there, its radius and coordinates; IP number 0. A point of the
// same chainage is replaced only after the question, the deletion and the
// write as one transaction (a failed write keeps the old point).
class RodEHPDlgC : public RodDataDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 31228;
    static constexpr std::int16_t NUMBER = 31229;
    static constexpr std::int16_t CHAINAGE = 31230;
    static constexpr std::int16_t ELEMENT_LIST = 31231;
    static constexpr std::int16_t RADIUS = 31232;
    static constexpr std::int16_t FIRST = 31233;
    static constexpr std::int16_t SECOND = 31234;
    static constexpr std::int16_t SOFTKEY_BAR = 31235;
    static constexpr std::int16_t SAVE_SOFTKEY = 31236;
    static constexpr std::int16_t CHECK_SOFTKEY = 31237;
    static constexpr std::int16_t MENU_SOFTKEY = 31238;
    static constexpr TEXT_ID STRAIGHT_TEXT = 13565;
    static constexpr TEXT_ID CURVE_TEXT = 13566;
    static constexpr TEXT_ID SPIRAL_TEXT = 13567;
    static constexpr TEXT_ID END_TEXT = 13568;
    static constexpr std::int32_t VALUE_EDIT_MENU = 16;
    // Chainages from this one on do not fit the point's name.
    static constexpr double CHAINAGE_LIMIT = 4294967.295;

    explicit RodEHPDlgC(RodApplC* application);
    ~RodEHPDlgC() override;
    RodEHPDlgC(const RodEHPDlgC&) = delete;
    RodEHPDlgC& operator=(const RodEHPDlgC&) = delete;


    void resetInput();
    void applyElementChoice();
    // Selects the element (0 straight .. 3 end point) as the operator would.
    void chooseElement(std::int32_t kind);
    bool isInputValid() const;
    bool findSamePoint(FSPrincipalPTC& out);
    bool hasEndPoint(FSPrincipalPTC& out);
    // True when the point was stored.
    bool savePrincipalPoint();

    FixStringT m_numberText;
    FixStringT m_nameText;
    double m_chainage;
    std::int32_t m_elementKind;
    double m_radius;
    double m_first;
    double m_second;

protected:
    void onCommand(CommandC*& command) override;
    void onUserCommand(CommandC*& command) override;
    bool areAdgetsUsable() const override;

private:
    RodApplC* m_application;
    FixStringT m_jobName;
    UserDlgCmdC m_command;
    UserCmdC m_userCommand;
    FSPrincipalPtIteratorC m_points;
    StringAdgC* m_numberField;
    CoordinateAdgC* m_chainageField;
    SelectionListAdgC* m_elementList;
    CoordinateAdgC* m_radiusField;
    CoordinateAdgC* m_firstField;
    CoordinateAdgC* m_secondField;
    SoftkeysAdgC* m_softkeys;
};
