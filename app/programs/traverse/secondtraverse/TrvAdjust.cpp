#include "app/programs/traverse/secondtraverse/TrvAdjust.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/TimeStampT.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/JobRecording.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSFixedPointIteratorC.h"
#include "app/storage/FSItemIteratorC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSReadTransactionC.h"
#include "app/storage/FSSoaResultC.h"
#include "app/storage/FSSoaResultIteratorC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTrvAdjustmentC.h"
#include "app/storage/FSWriteTransactionC.h"
#include "app/storage/FSTypes.h"

namespace
{
constexpr unsigned short TRVADJUST_STATUS_SERIAL = 76;
constexpr unsigned short TRVADJUST_VALUE_REFRACTION = 538;

bool trvValid(double v)
{
    return v < INVALID_DOUBLE && v > -INVALID_DOUBLE;
}

// A sum that keeps "no value": a coordinate without value stays without.
double trvAdd(double a, double b)
{
    return trvValid(a) && trvValid(b) ? a + b : INVALID_DOUBLE;
}

double trvDifference(double a, double b)
{
    return trvValid(a) && trvValid(b) ? a - b : INVALID_DOUBLE;
}

std::string trvText(const char* text)
{
    return std::string(text, strnlen(text, FS_TEXT_CAPACITY - 1));
}

std::string trvJob(const TrvWorkDataT& work)
{
    char job[FS_TEXT_CAPACITY] = {};
    if (work.jobName.length() >= FS_TEXT_CAPACITY || !work.jobName.toNarrow(job, sizeof job))
        return std::string();
    return job;
}

TrvSoaResultT trvResultOf(const FSSoaResultC& record)
{
    TrvSoaResultT r;
    r.ref = record.getRecordRef();
    r.station = trvText(record.m_id1);
    r.target = trvText(record.m_id2);
    r.hz = record.m_result1;
    r.v = record.m_result2;
    r.sd = record.m_result3;
    r.instrumentHeight = record.m_result7;
    r.targetHeight = record.m_result8;
    return r;
}

// The scan of one station's results as the program defines it, over any
// source that hands the results in record order; isStation answers whether
// an id is some result's station.
template <class NextT, class IsStationT>
bool trvScanStation(NextT nextResult, IsStationT isStation, const FSTrvInfoC& info, const std::string& backId,
                    const std::string& stationId, int& back, int& fore)
{
    back = -1;
    fore = -1;
    const std::string firstBacksight = trvText(info.getFirstBacksight());
    const std::string firstStation = trvText(info.getFirstStation());
    const std::string lastStation = trvText(info.getLastStation());
    const std::string lastForesight = trvText(info.getLastForesight());
    // Counts the station's results from -1, raised before each is examined.
    int n = -1;
    const TrvSoaResultT* r = nullptr;
    int index = -1;
    while ((r = nextResult(index)) != nullptr)
    {
        if (r->station != stationId)
            continue;
        ++n;
        if (r->target == backId)
            back = index;
        else if (backId == firstBacksight || stationId != lastStation)
        {
            if (isStation(r->target) || (backId == firstBacksight && stationId == firstStation))
                fore = index;
        }
        else if (r->target == lastForesight && n > 0)
            fore = index;
        if (back >= 0 && fore >= 0)
            return true;
    }
    return false;
}

struct TrvLegT
{
    int back;
    int fore;
};

// One leg's plan length and height difference (station to target).
double trvLegLength(const TrvSoaResultT& r)
{
    return trvValid(r.sd) && trvValid(r.v) ? r.sd * std::cos(r.v) : INVALID_DOUBLE;
}

double trvLegHeight(const TrvSoaResultT& r)
{
    if (!trvValid(r.sd) || !trvValid(r.v) || !trvValid(r.instrumentHeight) || !trvValid(r.targetHeight))
        return INVALID_DOUBLE;
    // The elevation as a zenith angle, reduced for the earth's curvature and
    // the refraction as every other measured height is.
    double zenith = TRV_HALF_PI - r.v;
    if (trvValid(r.refraction))
        zenith = curvatureReducedZenith(zenith, r.sd, r.refraction);
    return r.sd * std::cos(zenith) + r.instrumentHeight - r.targetHeight;
}

double trvBackAzimuth(double foreAzimuth)
{
    double a = foreAzimuth - TRV_PI;
    if (a < 0.0)
        a += TRV_TWO_PI;
    return a;
}

struct TrvPointT
{
    double n;
    double e;
    double h;
};

// The fore target of a leg from the station's coordinates along the azimuth.
TrvPointT trvAlong(const TrvPointT& from, const TrvSoaResultT& fore, double azimuth)
{
    const double l = trvLegLength(fore);
    if (!trvValid(l) || !trvValid(azimuth))
        return {INVALID_DOUBLE, INVALID_DOUBLE, trvAdd(from.h, trvLegHeight(fore))};
    return {trvAdd(from.n, l * std::cos(azimuth)), trvAdd(from.e, l * std::sin(azimuth)),
            trvAdd(from.h, trvLegHeight(fore))};
}

double trvCorrection(double misclosure, double legLength, double totalLength)
{
    if (!trvValid(misclosure) || !trvValid(legLength) || !(totalLength > 0.0))
        return INVALID_DOUBLE;
    return -misclosure * legLength / totalLength;
}

void trvStamp(FSOwnJobItemC& record, const std::string& job)
{
    TimeStampT now;
    makeCurrentTimeStamp(now);
    record.setTimeStamp(now);
    record.setAppId(TRV_PROGRAM_CODE);
    record.setAppSubId(0);
    record.setFlag(false);
    record.setOwnJobName(job.c_str());
}

void trvMemoryFull()
{
    IntMemoryFullDlgC box;
    box.run();
}

// Every unflagged record of the item type in the job, in record order.
std::vector<FSRecordRefT> trvRecordRefs(const std::string& job, std::uint8_t itemType)
{
    std::vector<FSRecordRefT> refs;
    FSItemIteratorC records;
    records.setWrapAround(false);
    if (job.empty() || !records.startOn(FS_CONTENT_FIXPOINT, job.c_str(), itemType, true, false) ||
        records.getCount() <= 0)
        return refs;
    do
    {
        FSRecordRefT ref;
        records.getCurrentRef(ref);
        if (ref.isValid())
            refs.push_back(ref);
    } while (records.next());
    return refs;
}

// Each station's results (indexes in record order), built once a run: the
// chain and the side shots look at a station's own results only, and
// whether an id is a station is one look-up.
using TrvStationsT = std::unordered_map<std::string, std::vector<int>>;

TrvStationsT trvStationsOf(const std::vector<TrvSoaResultT>& results)
{
    TrvStationsT stations;
    for (std::size_t i = 0; i < results.size(); ++i)
        stations[results[i].station].push_back(static_cast<int>(i));
    return stations;
}

bool trvIsStation(const TrvStationsT& stations, const std::string& id)
{
    return stations.find(id) != stations.end();
}

bool trvFindStationResults(const std::vector<TrvSoaResultT>& results, const TrvStationsT& stations,
                           const FSTrvInfoC& info, const std::string& backId, const std::string& stationId,
                           int& back, int& fore)
{
    static const std::vector<int> s_none;
    const auto found = stations.find(stationId);
    const std::vector<int>& own = found != stations.end() ? found->second : s_none;
    std::size_t next = 0;
    auto nextResult = [&](int& index) -> const TrvSoaResultT* {
        if (next >= own.size())
            return nullptr;
        index = own[next++];
        return &results[static_cast<std::size_t>(index)];
    };
    auto isStation = [&](const std::string& id) { return trvIsStation(stations, id); };
    return trvScanStation(nextResult, isStation, info, backId, stationId, back, fore);
}

// A fixed point of the job as the run knows it.
struct TrvFixedT
{
    FSRecordRefT ref;
    // Written by this program (its code).
    bool own;
    TrvPointT p;
};

// What one run writes into the job, all in one transaction: the first
// failure ends the writing and the whole run is undone, so the job holds
// the earlier adjustment or the new one, never a part. The job's fixed
// points are read once (on the first store) and kept up to date with the
// run's own replacements: each stored point looks its id up in memory.
struct TrvWriterT
{
    std::string job;
    // Records are written (not while they go to the serial interface).
    bool writing = false;
    bool failed = false;
    // The memory box was shown already (by recordFixedPoint).
    bool boxShown = false;
    bool fixedRead = false;
    // Unflagged fixed points by exact id, each id's in record order.
    std::unordered_map<std::string, std::vector<TrvFixedT>> fixed;
};

void trvReadFixedPoints(TrvWriterT& writer)
{
    if (writer.fixedRead)
        return;
    writer.fixedRead = true;
    FSFixedPointIteratorC points;
    points.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, true);
    points.setWrapAround(false);
    FSReadTransactionC reading;
    if (writer.job.empty() || !points.open(writer.job.c_str()) || points.getCount() <= 0)
        return;
    do
    {
        FSRecordRefT ref;
        points.getCurrentRef(ref);
        FSFixedPointC stored;
        if (ref.isValid() && stored.load(ref) && stored.getFlagBits() == 0 && stored.getPointId()[0] != '\0')
            writer.fixed[stored.getPointId()].push_back(
                {ref, std::strcmp(stored.getCode(), TRV_POINT_CODE) == 0,
                 {stored.getNorthing(), stored.getEasting(), stored.getHeight()}});
    } while (points.next());
}

// The first unflagged fixed point of the id as the job holds it now.
bool trvFindFixed(TrvWriterT& writer, const TrvWorkDataT& work, const char* pointId, TrvPointT& p)
{
    if (!writer.writing)
    {
        // Nothing written by this run: the job answers as it is.
        FSFixedPointC known;
        if (!findTrvFixedPoint(work, pointId, known))
            return false;
        p = {known.getNorthing(), known.getEasting(), known.getHeight()};
        return true;
    }
    if (pointId == nullptr || pointId[0] == '\0')
        return false;
    trvReadFixedPoints(writer);
    const auto found = writer.fixed.find(pointId);
    if (found == writer.fixed.end() || found->second.empty())
        return false;
    p = found->second.front().p;
    return true;
}

// Every traverse record (adjustment, info, result) of the job deleted.
void trvDeleteRecords(TrvWriterT& writer)
{
    if (!writer.writing || writer.failed)
        return;
    FSStorageC* storage = FSStorageC::getInstance();
    for (std::uint8_t type : {FS_ITEM_TRAVERSE2_ADJUSTMENT, FS_ITEM_TRAVERSE2_INFO, FS_ITEM_TRAVERSE2_RESULT})
        for (const FSRecordRefT& ref : trvRecordRefs(writer.job, type))
            if (storage == nullptr || !storage->deleteRow(ref, type))
            {
                writer.failed = true;
                return;
            }
}

// The adjustment record and the point as a fixed point of the job. A fixed
// point of the same id that this program wrote is replaced; one of any
// other code (a control point, a station's own code) keeps its record, and
// the adjustment record alone holds the computed coordinates.
void trvStoreAdjustmentPoint(TrvWriterT& writer, FSTrvAdjustmentC& point)
{
    if (!writer.writing || writer.failed)
        return;
    point.setText(TRV_POINT_CODE);
    trvStamp(point, writer.job);
    if (!point.store())
    {
        writer.failed = true;
        return;
    }
    // A point without id is no fixed point of any id: always recorded anew.
    const bool named = point.getPointId()[0] != '\0';
    trvReadFixedPoints(writer);
    std::vector<TrvFixedT> unnamed;
    std::vector<TrvFixedT>& same = named ? writer.fixed[point.getPointId()] : unnamed;
    if (!same.empty() && !same.front().own)
        return;
    FSStorageC* storage = FSStorageC::getInstance();
    if (!same.empty() && (storage == nullptr || !storage->deleteRow(same.front().ref, FS_ITEM_FIXED_POINT)))
    {
        writer.failed = true;
        return;
    }
    // recordFixedPoint shows the memory box itself.
    const FSRecordRefT ref = recordFixedPoint(point.getPointId(), writer.job.c_str(), point.getCoordinate2(),
                                              point.getCoordinate1(), point.getCoordinate3(), TRV_POINT_CODE);
    if (!ref.isValid())
    {
        // Undone with the run: the job keeps the point it had.
        writer.failed = true;
        writer.boxShown = true;
        return;
    }
    if (!same.empty())
        same.erase(same.begin());
    if (named)
        same.push_back({ref, true, {point.getCoordinate1(), point.getCoordinate2(), point.getCoordinate3()}});
}

void trvStorePoint(TrvWriterT& writer, const std::string& id, TrvPointKindT kind, const TrvPointT& p,
                   double angleCorrection, double cn, double ce, double ch)
{
    if (!writer.writing || writer.failed)
        return;
    FSTrvAdjustmentC point;
    point.setPointId(id.c_str());
    point.setKind(kind);
    point.setCoordinate1(p.n);
    point.setCoordinate2(p.e);
    point.setCoordinate3(p.h);
    point.setResidual1(angleCorrection);
    point.setResidual2(cn);
    point.setResidual3(ce);
    point.setResidual4(ch);
    trvStoreAdjustmentPoint(writer, point);
}

// The side shots of a station: every result there toward a target that is
// neither the back nor the fore target nor a station.
void trvStoreSideShots(TrvWriterT& writer, const std::vector<TrvSoaResultT>& results, const TrvStationsT& stations,
                       const std::string& back, const std::string& station, const std::string& fore,
                       double orientation, const TrvPointT& at)
{
    if (!writer.writing || writer.failed)
        return;
    const auto own = stations.find(station);
    if (own == stations.end())
        return;
    for (int index : own->second)
    {
        const TrvSoaResultT& r = results[static_cast<std::size_t>(index)];
        if (r.target == back || r.target == fore || trvIsStation(stations, r.target))
            continue;
        const double azimuth = trvAdd(orientation, r.hz);
        const TrvPointT p = trvAlong(at, r, azimuth);
        trvStorePoint(writer, r.target, TRV_POINT_SIDE_SHOT, p, INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE,
                      INVALID_DOUBLE);
    }
}

// The info and result records.
void trvStoreInfoAndResult(TrvWriterT& writer, TrvWorkDataT& work)
{
    if (!writer.writing || writer.failed)
        return;
    trvStamp(work.info, writer.job);
    if (!work.info.store())
    {
        writer.failed = true;
        return;
    }
    trvStamp(work.result, writer.job);
    if (!work.result.store())
        writer.failed = true;
}
} // namespace

bool isTrvRecordingToSerial()
{
    return devGetStatusOr(TRVADJUST_STATUS_SERIAL, 0) != 0;
}

std::vector<TrvSoaResultT> loadTrvResults(const char* jobName)
{
    std::vector<TrvSoaResultT> results;
    FSSoaResultIteratorC records;
    records.setWrapAround(false);
    if (jobName == nullptr || jobName[0] == '\0' || !records.open(jobName, false) || records.getCount() <= 0)
        return results;
    // The sets of angles record no corrections: their sights were taken
    // with the instrument's, the refraction coefficient in force.
    const double refraction = devGetSysValueOr(TRVADJUST_VALUE_REFRACTION, INVALID_DOUBLE);
    do
    {
        FSRecordRefT ref;
        records.getCurrentRef(ref);
        FSSoaResultC record;
        if (ref.isValid() && record.load(ref) && record.getFlagBits() == 0)
        {
            results.push_back(trvResultOf(record));
            results.back().refraction = refraction;
        }
    } while (records.next());
    return results;
}

bool isTrvStation(const std::vector<TrvSoaResultT>& results, const char* pointId)
{
    const std::string id = pointId != nullptr ? pointId : "";
    for (const TrvSoaResultT& r : results)
        if (r.station == id)
            return true;
    return false;
}

bool isTrvStation(const TrvWorkDataT& work, const char* pointId)
{
    const std::string job = trvJob(work);
    const std::string id = pointId != nullptr ? pointId : "";
    FSSoaResultIteratorC records;
    records.setWrapAround(false);
    if (job.empty() || !records.open(job.c_str(), false) || records.getCount() <= 0)
        return false;
    do
    {
        FSRecordRefT ref;
        records.getCurrentRef(ref);
        FSSoaResultC record;
        if (ref.isValid() && record.load(ref) && record.getFlagBits() == 0 && trvText(record.m_id1) == id)
            return true;
    } while (records.next());
    return false;
}

bool findTrvStationResults(const std::vector<TrvSoaResultT>& results, const FSTrvInfoC& info, const char* backId,
                           const char* stationId, int& back, int& fore)
{
    return trvFindStationResults(results, trvStationsOf(results), info, backId != nullptr ? backId : "",
                                 stationId != nullptr ? stationId : "", back, fore);
}

bool findTrvStationResults(const TrvWorkDataT& work, const char* backId, const char* stationId, FSRecordRefT& back,
                           FSRecordRefT& fore)
{
    back = FSRecordRefT::empty();
    fore = FSRecordRefT::empty();
    const std::string job = trvJob(work);
    FSSoaResultIteratorC records;
    records.setWrapAround(false);
    if (job.empty() || !records.open(job.c_str(), false) || records.getCount() <= 0)
        return false;
    // Each result loaded from the store as the walk reaches it; the found
    // ones kept by their reference.
    std::vector<TrvSoaResultT> seen;
    bool started = false;
    auto nextResult = [&](int& index) -> const TrvSoaResultT* {
        for (;;)
        {
            if (started && !records.next())
                return nullptr;
            started = true;
            FSRecordRefT ref;
            records.getCurrentRef(ref);
            FSSoaResultC record;
            if (!ref.isValid() || !record.load(ref) || record.getFlagBits() != 0)
                continue;
            seen.push_back(trvResultOf(record));
            index = static_cast<int>(seen.size()) - 1;
            return &seen.back();
        }
    };
    auto isStation = [&](const std::string& id) { return isTrvStation(work, id.c_str()); };
    int b = -1;
    int f = -1;
    seen.reserve(static_cast<std::size_t>(records.getCount()));
    const bool found = trvScanStation(nextResult, isStation, work.info, backId != nullptr ? backId : "",
                                      stationId != nullptr ? stationId : "", b, f);
    if (b >= 0)
        back = seen[static_cast<std::size_t>(b)].ref;
    if (f >= 0)
        fore = seen[static_cast<std::size_t>(f)].ref;
    return found;
}

double trvAzimuth(double n1, double e1, double n2, double e2)
{
    if (n1 == n2)
    {
        if (e1 == e2)
            return 0.0;
        return e2 > e1 ? TRV_HALF_PI : TRV_THREE_HALF_PI;
    }
    const double r = std::atan(std::fabs((e2 - e1) / (n2 - n1)));
    if (e2 >= e1)
        return n2 > n1 ? r : TRV_PI - r;
    if (n2 < n1)
        return TRV_PI + r;
    return TRV_TWO_PI - r;
}

double trvPlanDistance(double x1, double y1, double x2, double y2)
{
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

bool findTrvFixedPoint(const TrvWorkDataT& work, const char* pointId, FSFixedPointC& point)
{
    const std::string job = trvJob(work);
    if (job.empty() || pointId == nullptr || pointId[0] == '\0')
        return false;
    BusyStateGuardC busy;
    FSFixedPointIteratorC points;
    points.setWrapAround(false);
    // Exactly the id: a "*" in a station id would otherwise take another
    // point's coordinates for the station.
    if (!points.openExact(job.c_str(), pointId) || points.getCount() <= 0)
        return false;
    do
    {
        FSRecordRefT ref;
        points.getCurrentRef(ref);
        FSFixedPointC candidate;
        if (ref.isValid() && candidate.load(ref) && candidate.getFlagBits() == 0 &&
            std::strcmp(candidate.getPointId(), pointId) == 0)
        {
            point = candidate;
            return true;
        }
    } while (points.next());
    return false;
}

bool adjustTrvTraverse(TrvWorkDataT& work)
{
    const std::string job = trvJob(work);
    const std::vector<TrvSoaResultT> results = loadTrvResults(job.c_str());
    if (results.empty())
        return false;
    const TrvStationsT stations = trvStationsOf(results);
    FSTrvInfoC& info = work.info;
    FSTrvResultC& result = work.result;
    const std::string firstStation = trvText(info.getFirstStation());
    const std::string firstBacksight = trvText(info.getFirstBacksight());
    const std::string lastStation = trvText(info.getLastStation());
    const std::string lastForesight = trvText(info.getLastForesight());
    const TrvPointT first{info.getFirstStationCoordinate1(), info.getFirstStationCoordinate2(),
                          info.getFirstStationCoordinate3()};
    const TrvPointT last{info.getLastStationCoordinate1(), info.getLastStationCoordinate2(),
                         info.getLastStationCoordinate3()};
    const double firstAzimuth = info.getFirstBacksightValue();
    // Without the first station's plan coordinates or the backsight azimuth
    // nothing can be placed.
    if (!trvValid(first.n) || !trvValid(first.e) || !trvValid(firstAzimuth))
        return false;

    // First pass: the chain, its azimuth, length and station count.
    std::vector<TrvLegT> legs;
    std::string station = firstStation;
    std::string back = firstBacksight;
    double a = firstAzimuth;
    double total = 0.0;
    double lastLeg = 0.0;
    bool closedOnItself = false;
    int b = -1;
    int f = -1;
    while (trvFindStationResults(results, stations, info, back, station, b, f))
    {
        // A chain longer than the results are many runs in a circle.
        if (legs.size() >= results.size())
            return false;
        const TrvSoaResultT& br = results[static_cast<std::size_t>(b)];
        const TrvSoaResultT& fr = results[static_cast<std::size_t>(f)];
        if (!trvValid(br.hz) || !trvValid(fr.hz) || !trvValid(trvLegLength(fr)))
            return false;
        legs.push_back({b, f});
        a += fr.hz - br.hz;
        lastLeg = trvLegLength(fr);
        if (lastStation == firstBacksight && fr.station == lastStation && fr.target == lastForesight)
        {
            closedOnItself = true;
            break;
        }
        if (trvIsStation(stations, fr.target))
        {
            a -= TRV_PI;
            if (a > TRV_TWO_PI)
                a -= TRV_TWO_PI;
            else if (a < 0.0)
                a += TRV_TWO_PI;
            total += lastLeg;
        }
        station = fr.target;
        back = fr.station;
    }
    if (!closedOnItself && station != lastForesight)
        return false;
    const int n = static_cast<int>(legs.size());
    if (n <= 0 || n > 32767)
        return false;

    // Output, in one transaction: the earlier traverse of the job goes
    // first.
    TrvWriterT writer;
    writer.job = job;
    writer.writing = !isTrvRecordingToSerial();
    // The job's measurement and fixed-point files are attached before the
    // transaction, which cannot attach one once it holds changes.
    std::optional<FSWriteTransactionC> whole;
    if (writer.writing)
        whole.emplace(writer.job.c_str(), std::initializer_list<int>{FS_CONTENT_MEASUREMENT, FS_CONTENT_FIXPOINT});
    trvDeleteRecords(writer);
    trvStorePoint(writer, firstStation, TRV_POINT_KNOWN, first, INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE,
                  INVALID_DOUBLE);
    result = FSTrvResultC();
    result.setCount(static_cast<std::int16_t>(n));

    auto at = [&](int index) -> const TrvSoaResultT& { return results[static_cast<std::size_t>(index)]; };
    auto legAngle = [&](int i) {
        const TrvLegT& leg = legs[static_cast<std::size_t>(i)];
        return at(leg.fore).hz - at(leg.back).hz;
    };
    auto sideShots = [&](int i, double backAzimuth, const TrvPointT& p) {
        const TrvSoaResultT& br = at(legs[static_cast<std::size_t>(i)].back);
        const TrvSoaResultT& fr = at(legs[static_cast<std::size_t>(i)].fore);
        trvStoreSideShots(writer, results, stations, br.target, fr.station, fr.target, backAzimuth - br.hz, p);
    };

    const double closing = info.getLastForesightValue();
    if (trvValid(closing))
    {
        result.setValue5(total);
        result.setResult(firstStation == lastStation ? TRV_KIND_LOOP : TRV_KIND_CONNECTING);
        if (a > TRV_TWO_PI)
            a -= TRV_TWO_PI;
        if (a < 0.0)
            a += TRV_TWO_PI;
        double w = 0.0;
        if (closing > TRV_THREE_HALF_PI && a < TRV_HALF_PI)
            w = a - (closing - TRV_TWO_PI);
        else if (closing < TRV_HALF_PI && a > TRV_THREE_HALF_PI)
            w = (a - TRV_TWO_PI) - closing;
        else
            w = a - closing;
        result.setValue4(w);
        const double c = -(w / n);

        // Second pass: the closing point with the corrected angles.
        TrvPointT p = first;
        double backAzimuth = firstAzimuth;
        for (int i = 0; i < n - 1; ++i)
        {
            const double foreAzimuth = backAzimuth + legAngle(i) + c;
            p = trvAlong(p, at(legs[static_cast<std::size_t>(i)].fore), foreAzimuth);
            backAzimuth = trvBackAzimuth(foreAzimuth);
        }
        const double fN = trvDifference(p.n, last.n);
        const double fE = trvDifference(p.e, last.e);
        const double fH = trvDifference(p.h, last.h);
        result.setValue1(fN);
        result.setValue2(fE);
        result.setValue3(fH);

        // Third pass: side shots and every further station, corrected.
        p = first;
        backAzimuth = firstAzimuth;
        for (int i = 0; i < n - 1; ++i)
        {
            sideShots(i, backAzimuth, p);
            if (i == n - 2)
                break;
            const TrvSoaResultT& fr = at(legs[static_cast<std::size_t>(i)].fore);
            const double l = trvLegLength(fr);
            const double cn = trvCorrection(fN, l, total);
            const double ce = trvCorrection(fE, l, total);
            const double ch = trvCorrection(fH, l, total);
            const double foreAzimuth = backAzimuth + legAngle(i) + c;
            const TrvPointT raw = trvAlong(p, fr, foreAzimuth);
            p = {trvAdd(raw.n, cn), trvAdd(raw.e, ce), trvAdd(raw.h, ch)};
            trvStorePoint(writer, fr.target, TRV_POINT_STATION, p, c, cn, ce, ch);
            backAzimuth = trvBackAzimuth(foreAzimuth);
        }
        trvStorePoint(writer, lastStation, TRV_POINT_KNOWN, last, INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE,
                      INVALID_DOUBLE);
    }
    else
    {
        const TrvSoaResultT& lastFore = at(legs.back().fore);
        if (!trvIsStation(stations, lastFore.target))
            total += lastLeg;
        result.setValue5(total);
        TrvPointT target;
        if (!trvFindFixed(writer, work, lastForesight.c_str(), target))
        {
            result.setResult(TRV_KIND_OPEN);
            TrvPointT p = first;
            double backAzimuth = firstAzimuth;
            for (int i = 0; i < n; ++i)
            {
                sideShots(i, backAzimuth, p);
                const TrvSoaResultT& fr = at(legs[static_cast<std::size_t>(i)].fore);
                const double foreAzimuth = backAzimuth + legAngle(i);
                p = trvAlong(p, fr, foreAzimuth);
                trvStorePoint(writer, fr.target, TRV_POINT_STATION, p, INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE,
                              INVALID_DOUBLE);
                backAzimuth = trvBackAzimuth(foreAzimuth);
            }
        }
        else
        {
            result.setResult(TRV_KIND_KNOWN_POINT);
            TrvPointT p = first;
            double backAzimuth = firstAzimuth;
            for (int i = 0; i < n; ++i)
            {
                const double foreAzimuth = backAzimuth + legAngle(i);
                p = trvAlong(p, at(legs[static_cast<std::size_t>(i)].fore), foreAzimuth);
                backAzimuth = trvBackAzimuth(foreAzimuth);
            }
            const double fN = trvDifference(p.n, target.n);
            const double fE = trvDifference(p.e, target.e);
            const double fH = trvDifference(p.h, target.h);
            result.setValue1(fN);
            result.setValue2(fE);
            result.setValue3(fH);
            p = first;
            backAzimuth = firstAzimuth;
            for (int i = 0; i < n - 1; ++i)
            {
                sideShots(i, backAzimuth, p);
                const TrvSoaResultT& fr = at(legs[static_cast<std::size_t>(i)].fore);
                const double l = trvLegLength(fr);
                const double cn = trvCorrection(fN, l, total);
                const double ce = trvCorrection(fE, l, total);
                const double ch = trvCorrection(fH, l, total);
                const double foreAzimuth = backAzimuth + legAngle(i);
                const TrvPointT raw = trvAlong(p, fr, foreAzimuth);
                p = {trvAdd(raw.n, cn), trvAdd(raw.e, ce), trvAdd(raw.h, ch)};
                trvStorePoint(writer, fr.target, TRV_POINT_STATION, p, INVALID_DOUBLE, cn, ce, ch);
                backAzimuth = trvBackAzimuth(foreAzimuth);
            }
            trvStorePoint(writer, lastForesight, TRV_POINT_KNOWN, target, INVALID_DOUBLE, INVALID_DOUBLE,
                          INVALID_DOUBLE, INVALID_DOUBLE);
        }
    }
    trvStoreInfoAndResult(writer, work);
    if (whole && !writer.failed && !whole->commit())
        writer.failed = true;
    whole.reset(); // a failed run is rolled back here, before its box
    // A failed store leaves the job as it was and shows the memory box
    // once; the run still counts: its result is shown from memory.
    if (writer.failed && !writer.boxShown)
        trvMemoryFull();
    return true;
}
