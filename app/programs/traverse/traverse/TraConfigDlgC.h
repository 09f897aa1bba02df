#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/programs/traverse/traverse/CommonBaseDlgC.h"
#include "app/programs/traverse/traverse/TraConfigT.h"

class AngleAdgC;
class SelectionListAdgC;
class SoftkeysAdgC;
class StringAdgC;

// The traverse configuration (17030): traverse id, description, observer,
// measuring order, number of sets and the set check with its tolerance.
// Continue stores it in the job and the system values and answers 10.
// A text takes at most 16 characters of 8 bits, what the record holds; a
// longer one, and an empty traverse id, is refused and the text in force
// shown again.
class TraConfigDlgC : public CommonBaseDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 17030;
    static constexpr std::int16_t ID_FIELD = 17031;
    static constexpr std::int16_t DESCRIPTION_FIELD = 17032;
    static constexpr std::int16_t OBSERVER_FIELD = 17033;
    static constexpr std::int16_t ORDER_LIST = 17034;
    static constexpr std::int16_t SETS_LIST = 17035;
    static constexpr std::int16_t CHECK_LIST = 17036;
    static constexpr std::int16_t TOLERANCE_LABEL = 17037;
    static constexpr std::int16_t TOLERANCE_FIELD = 17038;
    static constexpr std::int16_t SOFTKEY_BAR = 17039;
    static constexpr std::int16_t KEY_CONTINUE = 17040;
    static constexpr TEXT_ID TEXT_ON = 17001;
    static constexpr TEXT_ID TEXT_OFF = 17002;
    static constexpr TEXT_ID TEXT_FIRST_ORDER = 17003;
    static constexpr TEXT_ID TEXT_TOLERANCE = 17006;
    static constexpr std::int32_t ANSWER_DONE = 10;
    static constexpr std::uint32_t MAX_TEXT = 16;

    TraConfigDlgC();
    ~TraConfigDlgC() override;
    TraConfigDlgC(const TraConfigDlgC&) = delete;
    TraConfigDlgC& operator=(const TraConfigDlgC&) = delete;

    void filterCommand(CommandC*& command) override;
    void activate() override;
    void deactivate() override {}

    void configToDialog();
    void dialogToConfig();
    void updateToleranceFields();
    const TraConfigT& getConfig() const { return m_config; }
    FixStringT& getEditedText(int field) { return m_texts[field]; }
    double getEditedTolerance() const { return m_tolerance; }
    void setEditedTolerance(double value) { m_tolerance = value; }
    SelectionListAdgC& getOrderList() const { return *m_orderList; }
    SelectionListAdgC& getSetsList() const { return *m_setsList; }
    SelectionListAdgC& getCheckList() const { return *m_checkList; }
    StringAdgC& getTextField(int field) const { return *m_textFields[field]; }
    AngleAdgC& getToleranceField() const { return *m_toleranceField; }

private:
    void onTextCommitted(int field);
    CommandC* accept();

    TraConfigT m_config;
    UserCmdC m_command;
    FixStringT m_texts[3];
    FixStringT m_toleranceLabel;
    FixStringT m_setCounts[10];
    double m_tolerance;
    StringAdgC* m_textFields[3];
    SelectionListAdgC* m_orderList;
    SelectionListAdgC* m_setsList;
    SelectionListAdgC* m_checkList;
    StringAdgC* m_labelField;
    AngleAdgC* m_toleranceField;
    SoftkeysAdgC* m_softkeys;
};
