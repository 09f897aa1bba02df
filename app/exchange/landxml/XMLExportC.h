#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSFixedPointIteratorC.h"
#include "app/storage/FSMeasurementIteratorC.h"
#include "app/storage/FSOrientationResultC.h"
#include "app/storage/FSRecordRefT.h"
#include "app/storage/FSTraTargetPointC.h"
#include "app/storage/FSUgtFixedPointC.h"
#include "app/storage/FSUserIteratorC.h"

class FSCodingValueC;
class FSMeasurementC;
class FSOrientationTargetPointC;
class FSStationC;

// The LandXML document of one job, built in small steps so that an export
// dialog can drive it from its timer and show progress between steps: the
// full export of a measurement job, or the coordinate export of a
// fixed-point job. Each step appends whole lines (line feed after each);
// a step whose text would not fit the caller's buffer hands out what fits
// and the rest on the next call. For the time of the export the writer
// sets the decimals (50, 51) to 6, the vertical-angle display (206) to
// zenith and, from step 1 on, the unit statuses 40 to 43 to the export's
// units; its destructor puts every one back. Application thread only.
class XMLExportC
{
public:
    // Step results: more to come, and the document complete.
    static constexpr short STEP_MORE = 0;
    static constexpr short STEP_DONE = 29;
    // Record writers' further results: a record that cannot be loaded, and
    // an orientation passed over with more to follow.
    static constexpr short STEP_LOAD_FAILED = 4;
    static constexpr short STEP_SETUP_PASSED = 24;
    static constexpr std::int32_t STATE_END = 18;

    XMLExportC(const char16_t* jobName, bool coordinateExport);
    virtual ~XMLExportC();
    XMLExportC(const XMLExportC&) = delete;
    XMLExportC& operator=(const XMLExportC&) = delete;

    // Appends the next step's text to the zero-ended text (size bytes from
    // its start, the zero included) and advances the state; 29 once the
    // document is complete, then 29 with nothing more.
    virtual short buildStep(char* text, std::size_t size, std::int32_t& state);
    virtual std::int32_t getRecordsDone() const { return m_recordsDone; }
    virtual std::int32_t getRecordsTotal() const { return m_recordsTotal; }

protected:
    // One step into the buffer as it leaves: the byte order mark before the
    // first, the text in UTF-8. The result of buildStep.
    short buildOutputStep(char* buffer, std::size_t size);

    std::int32_t m_state = 0;

private:
    struct AttrT
    {
        const char* name = nullptr;
        std::string value;
    };
    enum ElementKindT
    {
        ELEMENT_OPEN,
        ELEMENT_EMPTY,
        ELEMENT_CONTENT,
    };
    struct PointNameT
    {
        std::int32_t firstKey = 0;
    };

    void produce(std::int32_t& state);
    void emit(char* text, std::size_t size);

    // Element building over the tag stack.
    void attr(const char* name, const char* value);
    void attr(const char* name, const std::string& value) { attr(name, value.c_str()); }
    void attrIfSet(const char* name, const char* value);
    void attrStamp(const TimeStampT& stamp);
    void writeElement(const char* name, ElementKindT kind, const char* content = nullptr);
    void closeElement(const char* name);
    void closeAll();
    void property(const char* label, const char* value);
    void property(const char* label, const std::string& value) { property(label, value.c_str()); }
    void openFeature(const char* code);
    void codeProperties(const FSCodingValueC& coding);

    // Numbers in the export's units.
    std::string length(double value, const char* format = "%.6f") const;
    std::string angle(double value, bool vertical, const char* format = "%.06f") const;
    std::string converted(double value, int kind, unsigned short id, const char* format) const;
    static std::string number(double value, const char* format = "%.06f");
    std::string position(double northing, double easting, double height) const;
    static double toDisplay(double value, int kind, unsigned short id);

    // The steps.
    void writeLandXmlStart();
    void writeUnits();
    void writeApplication();
    short writeCgPoint();
    short writeFixedPoint();
    short writeTraversePoint();
    short writeStation();
    short writeTarget();
    short writeMeasuredPoint();
    short writeFreeCodes();
    void writeSurveyHeader();
    short writeCorrections();
    short writeInstrumentSetup();
    // The reflector height the job holds for the setup's backsight, or
    // INVALID_DOUBLE.
    double backsightTargetHeight(FSOrientationTargetPointC& target);
    short writeObservations(bool orientationPass);
    void writeRawObservation(FSMeasurementC& measurement);
    void writeTraverseFeature();
    void writeTraverseStations();
    short writeTraverseControlPoints();
    void writeControlPoint(const FSTraTargetPointC& point);

    // Point names and setup ids.
    std::string registerPointName(const char* id, std::int32_t key, bool& repeated);
    std::string pointReference(std::int32_t key, const char* id) const;
    void notePointName(std::int32_t key, const char* id, const std::string& name);
    std::string setupId(const char* stationId, std::int32_t orientationKey, bool traverse, bool enter);
    bool isExportedStation(const FSStationC& station);

    // Opening, the traverse preparation and small job queries.
    void openIterators();
    void prepareTraverse();
    bool findFirstTraverseMeasurementIsBacksight();
    int countOfType(std::uint8_t type);
    // The roles of the job's stored traverse points that load, in job order.
    std::vector<std::int16_t> storedTraverseRoles();
    bool refOfType(std::uint8_t type, bool last, FSRecordRefT& ref);
    static bool advance(FSItemIteratorC& it, bool& done);

    bool m_coordinateExport;
    std::vector<std::string> m_tags;
    std::unordered_map<std::string, PointNameT> m_pointIds;
    std::unordered_map<std::int32_t, std::string> m_pointNames;
    std::unordered_map<std::string, std::int32_t> m_setupIds;

    FSUserIteratorC m_stations;
    FSFixedPointIteratorC m_fixedPoints;
    FSMeasurementIteratorC m_measurements;
    FSUserIteratorC m_corrections;
    FSUserIteratorC m_orientations;
    FSUserIteratorC m_traversePoints;
    FSUserIteratorC m_targets;
    FSUserIteratorC m_codes;

    std::int32_t m_recordsDone = 0;
    std::int32_t m_recordsTotal = 0;
    int m_setupPosition = 0;
    int m_orientationCount = 0;

    bool m_setupOpen = false;
    bool m_measurementsDone = false;
    bool m_fixedPointsDone = false;
    bool m_correctionsDone = false;
    bool m_stationsDone = false;
    bool m_targetsDone = false;
    bool m_traversePointsDone = false;
    bool m_firstPoint = true;
    bool m_previousCoded = false;
    bool m_firstTraverseBacksight = false;
    bool m_freeCodesDone = false;
    bool m_freeCodeSurveyOpen = false;
    bool m_controlPointsOpen = false;
    bool m_startBacksightDone = false;

    char m_jobName[40] = {};
    std::string m_setupId;
    FSOrientationResultC m_orientation;
    FSFixedPointC m_fixedPoint;
    FSUgtFixedPointC m_ugtFixedPoint;
    // The start backsight a compass or transit traverse without one is
    // written with; never stored in the job.
    std::unique_ptr<FSTraTargetPointC> m_startBacksight;

    short m_savedUnits[4] = {};
    bool m_unitsSaved = false;
    short m_savedAngleDecimals = 0;
    short m_savedDistanceDecimals = 0;
    short m_savedVDisplay = 0;

    // Built text not handed out yet, and the element being built.
    std::string m_pending;
    std::size_t m_pendingAt = 0;
    std::string m_out;
    std::vector<AttrT> m_attrs;
    std::size_t m_attrCount = 0;
};
