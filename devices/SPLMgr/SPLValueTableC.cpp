/*
 * Builds the table of registered ids and answers lookups on it. Groups of id ranges are expanded
 * once, on first use, into a vector sorted by id; lookups and record positions are binary searches
 * over it, so adding or removing an id moves the record position of every higher id. createEntry
 * turns a row into an entry object of the matching class, while inRange works from a small table
 * of its own.
 */
#include "devices/SPLMgr/SPLValueTableC.h"

#include "devices/SPLMgr/SPLDateEntryC.h"
#include "devices/SPLMgr/SPLDoubleEntryC.h"
#include "devices/SPLMgr/SPLDualDoubleEntryC.h"
#include "devices/SPLMgr/SPLInstrumentTypeEntryC.h"
#include "devices/SPLMgr/SPLPrismConstantEntryC.h"
#include "devices/SPLMgr/SPLSerialNumberEntryC.h"
#include "devices/SPLMgr/SPLTextEntryC.h"
#include "devices/SPLMgr/SPLTimeEntryC.h"
#include "devices/SPLMgr/SPLYearEntryC.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace
{
using RegT = SPLValueTableC::RegistrationT;
using RangeT = std::pair<unsigned short, unsigned short>;

struct GroupT
{
    // Refers to its elements without owning them, so a group is good only while the groups array
    // in build exists; the finished table holds copies.
    std::initializer_list<RangeT> ranges;
    SPLValueTableC::ClassT cls;
    SPL_UNIT unit;
    int8_t precision;
    bool writable;
    bool measured;
};

std::vector<RegT> build()
{
    using C = SPLValueTableC;
    // Both ends of a range are included: {41, 49} registers nine ids. Rows are arranged by
    // attributes, so their order here has no effect on record positions.
    const GroupT groups[] = {
        {{{11, 11}, {16, 16}, {41, 49}, {71, 79}, {400, 405}, {508, 509}, {1019, 1021}}, C::CLASS_TEXT, SPL_UNIT_TEXT, 1, true, false},
        {{{14, 15}}, C::CLASS_TEXT, SPL_UNIT_TEXT, 0, false, false},
        {{{153, 153}, {910, 914}, {950, 950}, {1001, 1018}, {1022, 1023}, {1100, 1199}, {1300, 1300}, {1399, 1399}, {6051, 6052}},
         C::CLASS_TEXT, SPL_UNIT_TEXT, 0, true, false},
        {{{12, 12}}, C::CLASS_SERIAL_NUMBER, SPL_UNIT_NUMBER, 0, false, false},
        {{{13, 13}}, C::CLASS_INSTRUMENT_TYPE, SPL_UNIT_TEXT, 0, false, false},
        // Written by the application for the user prism types (0, and 8 with none).
        {{{58, 58}}, C::CLASS_PRISM_CONSTANT, SPL_UNIT_NUMBER2, 5, true, false},
        {{{560, 560}}, C::CLASS_TIME, SPL_UNIT_NUMBER2, 0, true, false},
        {{{561, 561}}, C::CLASS_DATE, SPL_UNIT_NUMBER2, 0, true, false},
        {{{562, 562}}, C::CLASS_YEAR, SPL_UNIT_NUMBER, 0, true, false},
        {{{21, 21}}, C::CLASS_DUAL_DOUBLE, SPL_UNIT_ANGLE, 3, true, false},
        {{{22, 22}}, C::CLASS_DUAL_DOUBLE, SPL_UNIT_ANGLE, 3, false, false},
        {{{31, 31}}, C::CLASS_DUAL_DOUBLE, SPL_UNIT_DISTANCE, 18, false, true},
        {{{32, 32}}, C::CLASS_DUAL_DOUBLE, SPL_UNIT_DISTANCE, 4, false, true},
        {{{33, 33}}, C::CLASS_DUAL_DOUBLE, SPL_UNIT_DISTANCE, 5, false, true},
        {{{81, 83}}, C::CLASS_DUAL_DOUBLE, SPL_UNIT_COORDINATE, 11, false, true},
        {{{20, 20}, {60, 60}}, C::CLASS_DOUBLE, SPL_UNIT_ANGLE, 2, false, false},
        {{{61, 62}}, C::CLASS_DOUBLE, SPL_UNIT_ANGLE, 3, false, false},
        {{{934, 935}, {944, 944}, {946, 946}, {963, 964}}, C::CLASS_DOUBLE, SPL_UNIT_ANGLE, 1, false, false},
        {{{5000, 5000}}, C::CLASS_DOUBLE, SPL_UNIT_ANGLE, 0, false, false},
        {{{570, 572}}, C::CLASS_DOUBLE, SPL_UNIT_DISTANCE, 0, true, false},
        {{{529, 529}}, C::CLASS_DOUBLE, SPL_UNIT_NUMBER, 3, false, false},
        {{{539, 539}}, C::CLASS_DOUBLE, SPL_UNIT_NUMBER, 4, true, false},
        {{{541, 541}}, C::CLASS_DOUBLE, SPL_UNIT_NUMBER, 0, false, false},
        // The start-up PIN's code and state, written by the PIN lock.
        {{{915, 916}}, C::CLASS_DOUBLE, SPL_UNIT_NUMBER, 0, true, false},
        {{{920, 920}, {972, 979}, {1200, 1248}}, C::CLASS_DOUBLE, SPL_UNIT_NUMBER, 0, true, false},
        {{{59, 59}, {525, 525}}, C::CLASS_DOUBLE, SPL_UNIT_NUMBER2, 5, true, false},
        {{{522, 524}, {534, 538}}, C::CLASS_DOUBLE, SPL_UNIT_NUMBER2, 5, false, false},
        {{{528, 528}}, C::CLASS_DOUBLE, SPL_UNIT_NUMBER2, 3, false, false},
        {{{420, 439}, {505, 507}, {6000, 6050}}, C::CLASS_DOUBLE, SPL_UNIT_NUMBER2, 1, true, false},
        {{{590, 599}, {4000, 4006}}, C::CLASS_DOUBLE, SPL_UNIT_NUMBER2, 0, false, false},
        {{{84, 86}}, C::CLASS_DOUBLE, SPL_UNIT_COORDINATE, 13, true, false},
        {{{87, 88}}, C::CLASS_DOUBLE, SPL_UNIT_COORDINATE, 5, true, false},
        {{{532, 532}}, C::CLASS_DOUBLE, SPL_UNIT_TEMPERATURE, 5, true, false},
        {{{533, 533}}, C::CLASS_DOUBLE, SPL_UNIT_TEMPERATURE, 5, false, false},
        {{{531, 531}}, C::CLASS_DOUBLE, SPL_UNIT_PRESSURE, 5, true, false},
    };
    std::vector<RegT> table;
    // The counter is wider than an id, so a range ending at 65535 would still finish instead of
    // wrapping to 0.
    for (const GroupT& g : groups)
        for (const RangeT& r : g.ranges)
            for (unsigned id = r.first; id <= r.second; ++id)
                table.push_back({static_cast<unsigned short>(id), g.cls, g.unit, g.precision, g.writable, g.measured});
    // The binary searches in find and recordIndex need ascending ids.
    std::sort(table.begin(), table.end(), [](const RegT& a, const RegT& b) { return a.id < b.id; });
    // The first registration of an id wins.
    table.erase(std::unique(table.begin(), table.end(), [](const RegT& a, const RegT& b) { return a.id == b.id; }),
                table.end());
    return table;
}
} // namespace

const std::vector<RegT>& SPLValueTableC::registrations()
{
    // Built on the first call and unchanged afterwards, so the pointers that find returns into it
    // stay valid while the program runs.
    static const std::vector<RegT> s_table = build();
    return s_table;
}

const RegT* SPLValueTableC::find(unsigned short id)
{
    const auto& t = registrations();
    auto it = std::lower_bound(t.begin(), t.end(), id, [](const RegT& r, unsigned short v) { return r.id < v; });
    // The search stops at the first id not below the wanted one, so the ids must be compared: 17
    // is not registered and lands on 20, which gives null.
    return it != t.end() && it->id == id ? &*it : nullptr;
}

// The lowest ids are 11 to 16 and then 20, so 16 has index 5 and 20 has index 6. An unregistered
// id is not reported: 17 also gives 6, the position of 20, and an id above the last gives the
// table size. Check with find first where the id may be unknown.
size_t SPLValueTableC::recordIndex(unsigned short id)
{
    const auto& t = registrations();
    return size_t(
        std::lower_bound(t.begin(), t.end(), id, [](const RegT& r, unsigned short v) { return r.id < v; }) -
        t.begin());
}

bool SPLValueTableC::inRange(unsigned short id, double value)
{
    struct LimitsT
    {
        unsigned short first, last;
        double low, high;
    };
    // The offset the measurement manager keeps is reduced to one turn.
    constexpr double TWO_PI = 6.28318530717958647692;
    // Any number: the saved marker of a missing (or once not finite) value
    // reads back beyond these.
    constexpr double ANY = 1e308;
    static const LimitsT limits[] = {
        {426, 426, -ANY, ANY},   {934, 935, -ANY, ANY},   {946, 946, -ANY, ANY},
        {963, 964, -ANY, ANY},   {4000, 4006, -ANY, ANY}, {5000, 5000, 0.0, TWO_PI},
    };
    // Both limits are allowed, and a NaN fails the comparison. For id 5000, 0.0 passes while -0.1
    // and 7.0 do not.
    for (const LimitsT& l : limits)
        if (id >= l.first && id <= l.last)
            return value >= l.low && value <= l.high;
    // An id without limits accepts whatever was read, the missing-value marker included.
    return true;
}

std::unique_ptr<SPLEntryC> SPLValueTableC::createEntry(const RegT& reg)
{
    std::unique_ptr<SPLEntryC> e;
    // The class decides, not the unit: id 13 has the text unit but a class of its own. A new class
    // needs a case here, since e would otherwise still be null when the attributes are set below.
    switch (reg.cls)
    {
    case CLASS_TEXT:
        e = std::make_unique<SPLTextEntryC>(reg.id);
        break;
    case CLASS_DOUBLE:
        e = std::make_unique<SPLDoubleEntryC>(reg.id);
        break;
    case CLASS_DUAL_DOUBLE:
        e = std::make_unique<SPLDualDoubleEntryC>(reg.id);
        break;
    case CLASS_SERIAL_NUMBER:
        e = std::make_unique<SPLSerialNumberEntryC>(reg.id);
        break;
    case CLASS_INSTRUMENT_TYPE:
        e = std::make_unique<SPLInstrumentTypeEntryC>(reg.id);
        break;
    case CLASS_PRISM_CONSTANT:
        e = std::make_unique<SPLPrismConstantEntryC>(reg.id);
        break;
    case CLASS_TIME:
        e = std::make_unique<SPLTimeEntryC>(reg.id);
        break;
    case CLASS_DATE:
        e = std::make_unique<SPLDateEntryC>(reg.id);
        break;
    case CLASS_YEAR:
        e = std::make_unique<SPLYearEntryC>(reg.id);
        break;
    }
    e->m_unit = reg.unit;
    e->m_precision = reg.precision;
    e->m_writable = reg.writable ? 1 : 0;
    e->m_measured = reg.measured ? 1 : 0;
    // Gives this entry a text from the moment it is created; id 11 is registered as CLASS_TEXT, so
    // the text goes into its buffer.
    if (reg.id == 11)
        e->setAscii("Orla");
    return e;
}
