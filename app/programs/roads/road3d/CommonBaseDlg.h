#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserDialogAdgC.h"

class Road3DApplC;
class Road3DDataC;
class RoadPointC;

// Base of every road 3D dialog: the link to the program and its data, the
// point id, the values the instrument measured, the point search, the
// measuring keys, the EDM settings, the user keys and the way back to the
// program set-up.
class CommonBaseDlg : public UserDialogAdgC
{
public:
    explicit CommonBaseDlg(std::int16_t dialogId);
    ~CommonBaseDlg() override;
    CommonBaseDlg(const CommonBaseDlg&) = delete;
    CommonBaseDlg& operator=(const CommonBaseDlg&) = delete;

    // Keys and measurement events through the adgets (dispatchEvent); this
    // dialog's user commands to onCommand.
    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    // Restarts the angle measurement.
    void activate() override;

    virtual void setApplication(Road3DApplC* application) { m_application = application; }
    virtual Road3DApplC* getApplication() const { return m_application; }
    virtual void searchAllPoints(CommandC*& command);
    virtual void searchPoint(CommandC*& command);
    virtual void searchPointMode1(CommandC*& command);
    virtual void measureDistance(CommandC*& command);
    virtual void recordPoint(CommandC*& command);
    virtual void measureAndRecord(CommandC*& command);
    virtual void openEdmSettings(CommandC*& command);
    virtual void onEscape(CommandC*& command);
    virtual void onUserKey(std::int32_t keyCode, CommandC*& command);
    virtual void onMeasurementEvent(EventC* event, CommandC*& command);
    virtual void onKey(EventC* event, CommandC*& command);

    void startPointSearch(CommandC*& command, std::int32_t mode, bool wildcard);
    // The point a finished search found: id, northing, easting and (when
    // asked) height; true when both plan coordinates are valid.
    bool takeFoundPoint(FixStringT& pointId, double& northing, double& easting, double* height = nullptr);
    void readMeasuredValues();
    void takeNextFreePointId();
    void clearTarget();

    FixStringT& getPointId() { return m_pointId; }
    bool isSearchRunning() const { return m_searchRunning != 0; }
    double getSlopeDistance() const { return m_slopeDistance; }
    double getHorizontalDistance() const { return m_horizontalDistance; }
    double getHeightDifference() const { return m_heightDifference; }
    double getTargetEasting() const { return m_targetEasting; }
    double getTargetNorthing() const { return m_targetNorthing; }
    double getTargetHeight() const { return m_targetHeight; }
    double getVerticalAngle() const { return m_verticalAngle; }
    double getHorizontalAngle() const { return m_horizontalAngle; }
    // The program's data, null without a program.
    Road3DDataC* getData() const;

protected:
    // The dispatch of the concrete dialogs: keys and measurement events to
    // the adgets first, then to onKey or onMeasurementEvent; a command
    // without a target gets this dialog and passes its filterCommand.
    void dispatchEvent(EventC* event, CommandC*& command);
    // The same for keys alone; any other event as a plain dialog takes it.
    void dispatchKeyEvent(EventC* event, CommandC*& command);
    // A user command of this dialog (passed on unless a dialog takes it).
    virtual void onCommand(CommandC*& command);
    // The measurement recorded under the point id into the job and kept as
    // the measured point; the id advanced. False (and m_recordFailed set)
    // when its store failed, its box shown.
    bool recordMeasuredPoint();
    static void answerNop(CommandC*& command);
    // The command is spent: a NopCmdC takes its place.
    static void replaceWithNop(CommandC*& command);
    // The target forgotten, the distance measurement left as it is.
    void dropTarget();
    // The adget offset (its id less the dialog's) a command came from, -1
    // for none.
    std::int16_t offsetOf(const CommandC* command) const;
    // The editors' working point, null without a program.
    RoadPointC* getWorkingPoint() const;
    // A value below zero is refused: the box, the value invalid, the focus
    // on the field at that offset. True when refused.
    bool refuseNegative(double& value, std::int16_t offset);

    std::uint8_t m_searchRunning;
    std::uint8_t m_measureDialogOpen;
    FixStringT m_pointId;
    double m_slopeDistance;
    double m_horizontalDistance;
    double m_heightDifference;
    double m_targetEasting;
    double m_targetNorthing;
    double m_targetHeight;
    double m_verticalAngle;
    double m_horizontalAngle;
    Road3DApplC* m_application;
    // The last recorded measurement's store failed.
    bool m_recordFailed = false;
};
