#pragma once
#include <cstdint>

#include "app/framework/DlgCmdC.h"
#include "app/services/CodingDlgC.h"

// The coding selection dialog of the free coding application (dialog and
// base id 9000): the coding dialog with a bar of seven actions. Accept,
// cancel, reload, record and add set the answer and close the dialog; the
// two page softkeys turn the page and leave it open.
class CseSelectDlgC : public CodingDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 9000;
    static constexpr std::int16_t SOFTKEY_ACCEPT = 9029;
    static constexpr std::int16_t SOFTKEY_CANCEL = 9030;
    static constexpr std::int16_t SOFTKEY_NEXT_PAGE = 9031;
    static constexpr std::int16_t SOFTKEY_RELOAD = 9032;
    static constexpr std::int16_t SOFTKEY_RECORD = 9033;
    static constexpr std::int16_t SOFTKEY_PREVIOUS_PAGE = 9034;
    static constexpr std::int16_t SOFTKEY_ADD = 9035;
    static constexpr std::int32_t ANSWER_ACCEPT = 1;
    static constexpr std::int32_t ANSWER_CANCEL = 2;
    static constexpr std::int32_t ANSWER_RELOAD = 3;
    static constexpr std::int32_t ANSWER_RECORD = 4;
    static constexpr std::int32_t ANSWER_ADD = 5;
    // Adding is offered while the code list holds fewer codes.
    static constexpr int MAX_CODES_FOR_ADD = 200;

    CseSelectDlgC();
    ~CseSelectDlgC() override;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override;
    virtual void markAttributeLines();
    // -1 when none.
    int findFirstKind2Line() const;
    int findFirstOtherLine() const;

private:
    void onSoftkey(CommandC*& command);

    DlgCmdC m_closeCommand;
};
