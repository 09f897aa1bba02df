#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class SoftkeysAdgC;
class StringAdgC;

// The hardware information (1025): the instrument model named by its device
// properties, and its angle accuracy when the device services report one;
// "---" where nothing is known. The names are our own texts.
class MnuHwOptionsDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 1025;
    static constexpr std::int16_t MODEL_ROW = 1026;
    static constexpr std::int16_t ACCURACY_ROW = 1027;
    static constexpr std::int16_t SOFTKEYS = 1040;
    static constexpr std::int16_t KEY_CLOSE = 1041;
    // "Model", followed by the property's place in the model order.
    static constexpr TEXT_ID MODEL_TEXT = 27979;
    static constexpr TEXT_ID PRODUCTION_TEXT = 27980;

    MnuHwOptionsDlgC();
    ~MnuHwOptionsDlgC() override;
    MnuHwOptionsDlgC(const MnuHwOptionsDlgC&) = delete;
    MnuHwOptionsDlgC& operator=(const MnuHwOptionsDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    void activate() override;
    bool isUsable() const override;

    // The model row: "---" with property 14; the production label with 15;
    // else the first model property present names the model; "---" when none.
    template <typename HasT>
    static void modelText(HasT has, FixStringT& out);
    // The accuracy row: whole arc seconds and '"', or "---" (negative: none).
    static void accuracyText(int seconds, FixStringT& out);

    const FixStringT& getModel() const { return m_model; }
    const FixStringT& getAccuracy() const { return m_accuracy; }

private:
    static const int MODEL_PROPERTIES[19];
    CommandC* endCommand() const;

    FixStringT m_model;
    FixStringT m_accuracy;
    UserCmdC m_softkeyCommand;
    StringAdgC* m_modelRow;
    StringAdgC* m_accuracyRow;
    SoftkeysAdgC* m_softkeys;
};

template <typename HasT>
void MnuHwOptionsDlgC::modelText(HasT has, FixStringT& out)
{
    out.assignNarrow("---");
    if (has(14))
        return;
    if (has(15))
    {
        out.loadText(PRODUCTION_TEXT);
        return;
    }
    for (int i = 0; i < 19; ++i)
        if (has(MODEL_PROPERTIES[i]))
        {
            out.loadText(MODEL_TEXT);
            FixStringT number;
            number.format(" %d", i + 1);
            if (out.isEmpty())
                out.assignNarrow("---");
            else
                out.append(number);
            return;
        }
}
