#pragma once
#include <cstdint>
#include <vector>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class EsuDataC;
class LeafAdgC;
class NumericAdgC;
class SelectionListAdgC;
class SoftkeysAdgC;
class StringAdgC;

// The EDM settings (1800): EDM mode, prism type and constant, laser pointer
// and guide light over the application's settings record, and the softkeys
// to the ppm, atmosphere, signal and scale dialogs, OK (1819) and reset.
// The laser pointer is switched at once; everything else stays in the
// record until the application ends.
class EsuSetDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 1800;
    static constexpr std::int16_t EDM_LIST = 1801;
    static constexpr std::int16_t PRISM_LABEL = 1802;
    static constexpr std::int16_t PRISM_LIST = 1803;
    static constexpr std::int16_t CONSTANT_LABEL = 1804;
    static constexpr std::int16_t CONSTANT_FIELD = 1805;
    static constexpr std::int16_t CONSTANT_UNIT = 1806;
    static constexpr std::int16_t CONSTANT_FIELD_2 = 1807;
    static constexpr std::int16_t CONSTANT_UNIT_2 = 1808;
    static constexpr std::int16_t LASER_LABEL = 1809;
    static constexpr std::int16_t LASER_LIST = 1810;
    static constexpr std::int16_t GUIDE_LABEL = 1811;
    static constexpr std::int16_t GUIDE_LIST = 1812;
    static constexpr std::int16_t SOFTKEYS = 1813;
    static constexpr std::int16_t KEY_PPM = 1814;
    static constexpr std::int16_t KEY_ATMOS = 1815;
    static constexpr std::int16_t KEY_SIGNAL = 1816;
    static constexpr std::int16_t KEY_SCALE = 1817;
    static constexpr std::int16_t KEY_OK = 1819;
    static constexpr std::int16_t KEY_RESET = 1820;
    static constexpr TEXT_ID TEXT_ON = 70;
    static constexpr TEXT_ID TEXT_OFF = 71;
    static constexpr TEXT_ID TEXT_USER_PRISM = 10;
    static constexpr double CONSTANT_LIMIT_MM = 999.9;

    explicit EsuSetDlgC(EsuDataC& data);
    ~EsuSetDlgC() override;
    EsuSetDlgC(const EsuSetDlgC&) = delete;
    EsuSetDlgC& operator=(const EsuSetDlgC&) = delete;

    void filterCommand(CommandC*& command) override;
    void activate() override;
    bool isUsable() const override;

    // Shows the record again (after every change and on activation).
    void refresh();
    // The handlers, by the adget that answered.
    void onEdmMode();
    void onPrismType();
    void onPrismConstant(std::int16_t field);
    void onLaser();
    void onSoftkey(std::int16_t softkey, CommandC*& command);

    bool isReflectorlessAvailable() const { return m_reflectorless; }
    bool isLaserAvailable() const { return m_laser; }
    SelectionListAdgC& getEdmList() const { return *m_edmList; }
    SelectionListAdgC& getPrismList() const { return *m_prismList; }
    SelectionListAdgC& getLaserList() const { return *m_laserList; }
    SoftkeysAdgC& getSoftkeys() const { return *m_softkeys; }
    double getConstantMm() const { return m_constantMm; }
    void setConstantMm(double mm) { m_constantMm = mm; m_constantMm2 = mm; }
    // Whether an adget of the dialog is editable (not greyed).
    bool isEditable(std::int16_t adgetId) const;
    // The text ids of a list in order.
    const std::vector<TEXT_ID>& listTexts(std::int16_t listId) const;

private:
    struct ListT;

    void fill(SelectionListAdgC& list, std::vector<TEXT_ID>& texts, std::initializer_list<TEXT_ID> ids);
    void selectText(SelectionListAdgC& list, const std::vector<TEXT_ID>& texts, TEXT_ID id);
    void setEditable(LeafAdgC& adget, bool on);
    LeafAdgC* adgetOf(std::int16_t id) const;
    void replaceBy(DialogAdgC* next, CommandC*& command);

    EsuDataC& m_data;
    bool m_reflectorless;
    bool m_laser;
    bool m_edmFixed;
    double m_constantMm;
    double m_constantMm2;
    UserCmdC m_prototype;
    FixStringT m_labels[6];
    std::vector<TEXT_ID> m_edmTexts;
    std::vector<TEXT_ID> m_prismTexts;
    std::vector<TEXT_ID> m_onOffTexts;
    SelectionListAdgC* m_edmList;
    SelectionListAdgC* m_prismList;
    SelectionListAdgC* m_laserList;
    SelectionListAdgC* m_guideList;
    NumericAdgC* m_constantField;
    NumericAdgC* m_constantField2;
    StringAdgC* m_labelAdgets[6];
    SoftkeysAdgC* m_softkeys;
};
