#pragma once
#include <cstdint>

#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class EsuDataC;
class NumericAdgC;
class SoftkeysAdgC;

// The individual ppm (1840), edited in the record itself: Back (1843) puts
// the value at opening back, Atmos (1844) and OK (1845) keep the edit.
class EsuPpmDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 1840;
    static constexpr std::int16_t PPM_FIELD = 1841;
    static constexpr std::int16_t SOFTKEYS = 1842;
    static constexpr std::int16_t KEY_BACK = 1843;
    static constexpr std::int16_t KEY_ATMOS = 1844;
    static constexpr std::int16_t KEY_OK = 1845;

    explicit EsuPpmDlgC(EsuDataC& data);
    ~EsuPpmDlgC() override;
    EsuPpmDlgC(const EsuPpmDlgC&) = delete;
    EsuPpmDlgC& operator=(const EsuPpmDlgC&) = delete;

    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

    void onSoftkey(std::int16_t softkey, CommandC*& command);
    NumericAdgC& getField() const { return *m_field; }

private:
    EsuDataC& m_data;
    double m_remembered;
    UserCmdC m_prototype;
    NumericAdgC* m_field;
    SoftkeysAdgC* m_softkeys;
};
