#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/programs/roads/road3d/CommonBaseDlg.h"

class GradeAdgC;
class SelectionListAdgC;
class SoftkeysAdgC;

// The slope definition (12540): the line of the road where the slope
// starts, its kind and gradient, and the station to begin with. Confirmed,
// it goes into the alignment and the job, and the slope stake-out opens.
class DefineSlopeDlgC : public CommonBaseDlg
{
public:
    static constexpr std::int16_t DIALOG_ID = 12540;
    static constexpr std::int16_t LINE_LIST = 12541;
    static constexpr std::int16_t CHAINAGE_LIST = 12542;
    static constexpr std::int16_t TYPE_LIST = 12543;
    static constexpr std::int16_t GRADIENT = 12544;
    static constexpr std::int16_t SOFTKEYS = 12545;
    static constexpr std::int16_t KEY_BACK = 12546;
    static constexpr std::int16_t KEY_RESET = 12547;
    static constexpr std::int16_t KEY_CONFIRM = 12548;
    // The slope types 0 to 3; 4 is none.
    static constexpr TEXT_ID FIRST_TYPE_TEXT = 12825;
    static constexpr std::int32_t TYPE_COUNT = 4;

    DefineSlopeDlgC();
    ~DefineSlopeDlgC() override;
    DefineSlopeDlgC(const DefineSlopeDlgC&) = delete;
    DefineSlopeDlgC& operator=(const DefineSlopeDlgC&) = delete;

    bool isUsable() const override;
    void activate() override;
    void onKey(EventC* event, CommandC*& command) override;
    // Back to the design values.
    void onEscape(CommandC*& command) override;

    void reset();
    void confirm(CommandC*& command);
    const FixStringT& getChainageText() const { return m_chainageText; }
    double getGradient() const { return m_gradient; }
    void setGradient(double gradient) { m_gradient = gradient; }
    SelectionListAdgC& lineList() { return *m_lineList; }
    SelectionListAdgC& typeList() { return *m_typeList; }
    GradeAdgC& gradientField() { return *m_gradientField; }

private:
    void onCommand(CommandC*& command) override;
    void formatChainage(double chainage);

    FixStringT m_chainageText;
    double m_gradient;
    // The last gradient the field took: an entry out of range goes back to
    // it.
    double m_acceptedGradient;
    std::uint8_t m_firstActivation;
    UserCmdC m_command;
    SelectionListAdgC* m_lineList;
    SelectionListAdgC* m_chainageList;
    SelectionListAdgC* m_typeList;
    GradeAdgC* m_gradientField;
    SoftkeysAdgC* m_softkeys;
};
