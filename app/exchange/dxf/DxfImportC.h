#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class FSFixedPointC;

// One layer name or attribute tag of a drawing with its selection.
struct DxfListEntryT
{
    char name[1024] = {};
    std::uint8_t selected = 0;
};

// The kind of the entity being read.
enum DxfEntityTypeT : int
{
    DXF_OTHER = 0,
    DXF_INSERT = 1,
    DXF_POINT = 2,
    DXF_LINE = 3,
    DXF_CIRCLE = 4,
    DXF_BLOCK = 5,
    DXF_ATTRIB = 6,
};

// Points out of a DXF drawing into a fixed-point job: POINT entities, the
// insertion points of block references (INSERT, named by a selected
// attribute when there is one) and the ends of LINE entities; block
// definitions are passed over, layers can be refused. The option dialog
// fills an instance and runs the pre-scan; the import dialog copies the
// options into a new one and reads the file one pair a call; the serial
// interface hands it each received line.
//
// Results of the pair and point operations:
//   0 pair read, nothing stored; 1 a point could not be stored; 2 the file
//   or text cannot be read (a cut drawing too), an empty code line, or no
//   free id; 3 end of the drawing; 4 a point was stored; 5 the entity was
//   not taken; 6 a conflicting point was skipped; 7 a point conflicts in
//   ask mode and is pending.
class DxfImportC
{
public:
    static constexpr std::size_t LINE_LIMIT = 1023;
    static constexpr std::size_t ID_TEXT_LIMIT = 31;
    static constexpr std::size_t OPTION_TEXT_SIZE = 18;
    static constexpr double DEFAULT_NO_HEIGHT = -999.9999;

    static constexpr short RESULT_READ = 0;
    static constexpr short RESULT_STORE_FAILED = 1;
    static constexpr short RESULT_ERROR = 2;
    static constexpr short RESULT_END = 3;
    static constexpr short RESULT_STORED = 4;
    static constexpr short RESULT_NOT_TAKEN = 5;
    static constexpr short RESULT_SKIPPED = 6;
    static constexpr short RESULT_CONFLICT = 7;

    // A fresh option instance: job "Default", prefix "Dxf_", neither lines
    // nor block references read, the no-height value -999.9999.
    DxfImportC();
    // The import copy of the option dialog's instance.
    DxfImportC(const DxfImportC& options, bool allLayers);
    ~DxfImportC();
    DxfImportC& operator=(const DxfImportC&) = delete;

    // The serial interface's options: the receiving job, system values 505
    // (read lines), 506 (read block references), 507 (no-height value in
    // metres), 508 (one attribute tag, selected) and 509 (id prefix), all
    // layers.
    void takeSerialOptions(const char* jobName);

    void setJobName(const char* name);
    const char* jobName() const { return m_jobName; }
    void setIdPrefix(const char* prefix);
    const char* idPrefix() const { return m_idPrefix; }
    void setReadLines(bool on) { m_readLines = on ? 1 : 0; }
    bool readLines() const { return m_readLines != 0; }
    void setReadBlockReferences(bool on) { m_readBlocks = on ? 1 : 0; }
    bool readBlockReferences() const { return m_readBlocks != 0; }
    void setNoHeightValue(double value) { m_noHeight = value; }
    double noHeightValue() const { return m_noHeight; }
    std::vector<DxfListEntryT>& layers() { return m_layers; }
    std::vector<DxfListEntryT>& tags() { return m_tags; }
    const std::vector<DxfListEntryT>& layers() const { return m_layers; }
    const std::vector<DxfListEntryT>& tags() const { return m_tags; }
    // Adds an entry, selected or not.
    static void addEntry(std::vector<DxfListEntryT>& list, const char* name, bool selected);

    // The pre-scan: adds the file's layers (selected) and attribute tags
    // (not selected) that the lists lack. 0, or 2 on a read error. A
    // binary drawing adds nothing (its import names it).
    short scanLayersAndTags(std::FILE* file, std::vector<DxfListEntryT>& layers, std::vector<DxfListEntryT>& tags);
    // Reads one group-code and value pair and acts on it. The second point
    // of a LINE is handled by the call after the one that reported the
    // first, before a pair is read.
    short importNextPair(std::FILE* file, std::int32_t& conflictMode);
    // The id of the point waiting for the operator's answer ("" when none).
    const char* getPendingPointId() const;
    short retryPendingPoint(std::int32_t& conflictMode);
    // The serial use: one received line (without its line end); every
    // complete pair is handled with conflict mode 0.
    short importReceivedLine(const char* text);

    // Why a file read ended with RESULT_ERROR.
    enum FaultT : std::uint8_t
    {
        FAULT_NONE = 0,
        // The file cannot be read (the medium's fault).
        FAULT_READ = 1,
        // The drawing ends before its end mark (cut short).
        FAULT_CUT = 2,
        // A group code line that is empty or longer than any code.
        FAULT_DAMAGED = 3,
        // No free id for a point.
        FAULT_NO_ID = 4,
        // A binary drawing (its first line "AutoCAD Binary DXF"): only
        // drawings written as text are read.
        FAULT_BINARY = 5,
    };
    FaultT fault() const { return m_fault; }
    // The file line of the fault (1-based).
    std::uint32_t faultLine() const { return m_faultLine; }
    // Refused points: an entity the import takes with a value it reads the
    // point from longer than LINE_LIMIT (a layer or an attribute's tag or
    // text refuses the entity, a coordinate its point); and the points of
    // the entities taken with a coordinate that is no number or out of the
    // job's range (the start and the end of a line each). Each counted, the first by its file line
    // (1-based; 0 when none). A long value of any other group (a header's,
    // a text's, extended data) is passed over, uncounted.
    std::uint32_t refusedCount() const { return m_refusedCount; }
    std::uint32_t firstRefusedLine() const { return m_firstRefusedLine; }

private:
    struct PointT
    {
        double e;
        double n;
        double h;
    };
    // A line source: the open file, or the received text.
    struct SourceT;

    short readPair(SourceT& source, char* code, char* value, bool& longValue);
    void setFault(FaultT fault, std::uint32_t line);
    void countRefused(std::uint32_t line);
    bool takesCurrentEntity() const;
    // Whether the import reads the point of the current entity from the
    // group code's value.
    bool readsGroup(int code) const;
    // The point of the coordinate's group (a line's start or end) is
    // refused by the current line.
    void refuseCoordinate(int code);
    short handlePair(int code, const char* value, std::int32_t& conflictMode);
    short handleEntityStart(const char* name, std::int32_t& conflictMode);
    short finishEntity(std::int32_t& conflictMode);
    short onePoint(const char* idText, const PointT& at, std::int32_t& conflictMode);
    short linePoint(const PointT& at, std::int32_t& conflictMode);
    short storePoint(FSFixedPointC& point, std::int32_t& conflictMode);
    bool layerTaken() const;
    void clearCoordinates();
    void setCoordinate(int code, const char* value);

    // Options.
    char m_jobName[OPTION_TEXT_SIZE] = "Default";
    char m_idPrefix[OPTION_TEXT_SIZE] = "Dxf_";
    std::uint8_t m_readLines = 0;
    std::uint8_t m_readBlocks = 0;
    double m_noHeight = DEFAULT_NO_HEIGHT;
    std::vector<DxfListEntryT> m_layers;
    std::vector<DxfListEntryT> m_tags;
    std::uint8_t m_allLayers = 0;

    // State of a running import.
    DxfEntityTypeT m_type = DXF_OTHER;
    bool m_inBlock = false;
    bool m_inAttribute = false;
    std::string m_layer;
    std::string m_attributeText;
    bool m_capture = false;
    double m_x = 0.0, m_y = 0.0, m_z = 0.0, m_x2 = 0.0, m_y2 = 0.0, m_z2 = 0.0;
    unsigned short m_running = 0;
    std::unordered_map<std::string, int> m_names;
    PointT m_lastLineEnd{DEFAULT_NO_HEIGHT, DEFAULT_NO_HEIGHT, DEFAULT_NO_HEIGHT};
    std::unique_ptr<FSFixedPointC> m_pending;
    bool m_lineEndWaiting = false;
    PointT m_lineEnd{};
    bool m_sawEof = false;
    short m_distanceUnit = 0;
    std::string m_received;
    // The file lines read so far.
    std::uint32_t m_lineNumber = 0;
    // The current entity had a line too long: it is not stored.
    bool m_entityRefused = false;
    // The file line of the first bad coordinate of the entity's point (a
    // line's start) and of a line's end; 0 while none.
    std::uint32_t m_badLine[2] = {0, 0};
    // The value line of the pair being handled had a blank, tab or NUL
    // between its characters.
    bool m_valueGap = false;
    std::uint32_t m_refusedCount = 0;
    std::uint32_t m_firstRefusedLine = 0;
    FaultT m_fault = FAULT_NONE;
    std::uint32_t m_faultLine = 0;
};
