#pragma once
#include <cstdint>

#include "app/data/transfer/ConfigSetInputC.h"
#include "app/data/transfer/ImportStatusDlgC.h"

// The import of a configuration-set file picked in the file manager: its
// header checked in the first activation, then one value line applied on
// every tick of the dialog's 50 ms timer, so that the event loop runs
// between them. The first line that cannot be applied ends the import with
// state 11 (it changes nothing; the lines before it stay applied).
class DAMImpCfgStsDlgC : public ImportStatusDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 14750;
    static constexpr TEXT_ID CONFIG_SET_TEXT = 7947;

    DAMImpCfgStsDlgC();
    ~DAMImpCfgStsDlgC() override;

    void deactivate() override;
    const ConfigSetInputC& getInput() const { return m_input; }

protected:
    void runFirst() override;
    CommandC* finish() override;

private:
    void applyNextLine();

    ConfigSetInputC m_input;
};
