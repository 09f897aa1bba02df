#pragma once
#include "app/programs/station/FstResultsBaseDlgC.h"
#include "app/programs/station/StationSolutionT.h"

class AngleDifferenceAdgC;
class DistanceAdgC;
class SelectionListAdgC;
class StringAdgC;

// The residuals of the free station, one target at a time (dialog 3840):
// the arrow keys page through the targets; the softkeys measure a target
// again, delete it, or leave it out of the computation or take it in again.
class FstResidualsDlgC : public FstResultsBaseDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 3840;
    static constexpr std::int16_t LIST = 3841;
    static constexpr std::int16_t SOFTKEY_REMEASURE = 3852;
    static constexpr std::int16_t SOFTKEY_DELETE = 3854;
    static constexpr std::int16_t SOFTKEY_DISABLE = 3855;
    static constexpr TEXT_ID LABEL_DISABLE = 3907;
    static constexpr TEXT_ID LABEL_ENABLE = 3908;

    explicit FstResidualsDlgC(FreeStationDataT& data);
    ~FstResidualsDlgC() override;

    void handleEvent(EventC* event, CommandC*& command) override;
    bool isUsable() const override;

    void showTarget(std::int16_t index);
    void stepTarget(int step);
    void updateSoftkeys();

    const FixStringT& getShownId() const { return m_pointId; }
    const ResidualBlockT& getShownResiduals() const { return m_residuals; }
    DistanceAdgC* getDistanceField(int i) const { return m_distances[i]; }

protected:
    void onKey(const KeyEvtC& key, CommandC*& command) override;
    void onSoftkey(std::int16_t softkey, CommandC*& command) override;
    void refreshTexts() override;

private:
    void remeasure(CommandC*& command);
    void deleteTarget(CommandC*& command);
    void toggleDisabled(CommandC*& command);

    FixStringT m_pointId;
    ResidualBlockT m_residuals;
    FixStringT m_counts[3];
    UserCmdC m_listCommand;
    SelectionListAdgC* m_list;
    AngleDifferenceAdgC* m_direction;
    DistanceAdgC* m_distances[3];
    StringAdgC* m_countFields[3];
};
