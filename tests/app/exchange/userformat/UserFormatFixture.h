/*
 * SetUp puts the test's own status pool, value pool and unit conversions in the process-wide
 * slots, and TearDown reinstalls the saved pool and conversions and clears the status pool. A test
 * fills a ValueSourceD by value id, builds a line with line() and renders it with print(), which
 * runs a new engine over the source and the fixture's format. The source answers from its maps and
 * notes the kind each id was last asked for.
 */
#pragma once
// The user-format engine's tests: the real temporary pool and unit
// conversions behind the device facade, the unit settings in a status pool
// double (gon, metres, degrees Celsius, hPa; no display rounding), and a
// value source double that hands each field the value the test gave its id.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/exchange/userformat/CAdaptor.h"
#include "app/exchange/userformat/CAdaptorQuill.h"
#include "app/exchange/userformat/CFormat.h"
#include "app/exchange/userformat/CPrintfImpl.h"
#include "app/exchange/userformat/FormatLineT.h"
#include "devices/SPLMgr/TPLMgrC.h"
#include "devices/Units/UnitConversionC.h"
#include "devices/interface/DunvDoubles.h"
#include "platform/DebugOutput.h"

namespace userformattest
{
// Values by id, delivered as they are (answer 3 for an id without one).
class ValueSourceD : public CAdaptor
{
public:
    short getValue(std::uint16_t, FormatValueT&, std::uint8_t) override { return FORMAT_RC_NOT_FOUND; }
    short getSourceKind() override { return 3; }
    short getFieldValue(FormatFieldT& field, FormatValueT& value, std::uint8_t kind) override
    {
        // Noted before the lookup, so an id without a value shows up in asked too; a second
        // request for the same id overwrites the first.
        asked[field.valueId] = kind;
        auto it = values.find(field.valueId);
        if (it == values.end())
            return FORMAT_RC_NOT_FOUND;
        value = it->second;
        // The pointer is taken from textOf at delivery and only borrowed: it holds until that id's
        // text is changed or erased. A text value with no entry there keeps its own pointer, which
        // is how absentText() delivers null.
        if (value.kind == FORMAT_KIND_TEXT && textOf.count(field.valueId) != 0)
            value.text = textOf[field.valueId].c_str();
        return FORMAT_RC_DONE;
    }
    short putFieldValue(const FormatFieldT&, const FormatValueT&, std::uint8_t) override { return FORMAT_RC_DONE; }
    short putValue(std::uint16_t, const FormatValueT&, std::uint8_t) override { return FORMAT_RC_DONE; }

    void number(std::uint16_t id, double v, std::uint8_t kind = 0)
    {
        FormatValueT value;
        value.kind = kind;
        value.number = v;
        values[id] = value;
    }
    void text(std::uint16_t id, const std::string& t)
    {
        FormatValueT value;
        value.kind = FORMAT_KIND_TEXT;
        textOf[id] = t;
        values[id] = value;
    }
    void absentText(std::uint16_t id)
    {
        FormatValueT value;
        value.kind = FORMAT_KIND_TEXT;
        value.text = nullptr;
        values[id] = value;
        // Without this, a text set earlier for the same id would replace the null on delivery.
        textOf.erase(id);
    }
    void integer(std::uint16_t id, std::int64_t v, std::uint8_t kind = 0)
    {
        FormatValueT value;
        value.kind = kind;
        value.integer = v;
        values[id] = value;
    }

    std::map<std::uint16_t, FormatValueT> values;
    std::map<std::uint16_t, std::string> textOf;
    std::map<std::uint16_t, std::uint8_t> asked;
};

inline FormatFieldT field(std::uint16_t id, std::uint8_t unitClass = FORMAT_CLASS_NONE, std::uint32_t flags = 0,
                          std::uint8_t unit = FORMAT_UNIT_LETTER)
{
    FormatFieldT f;
    f.valueId = id;
    f.unitClass = unitClass;
    f.flags = flags;
    f.unit = unit;
    return f;
}

class UserFormatFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::setDebugOutputEnabled(false);
        StatusPoolIC::install(&m_status);
        for (unsigned short id : {40, 41, 42, 43, 50, 55})
            m_status.put(id, 0);
        // Saved before anything is installed, because TearDown runs even when the assertion on
        // init() ends SetUp early, and it then reinstalls these two.
        m_savedPool = TPLMgrIC::instance();
        m_savedUnits = UnitConversionIC::instance();
        TPLMgrC* pool = TPLMgrC::getInstance();
        ASSERT_TRUE(pool->init());
        TPLMgrIC::install(pool);
        UnitConversionIC::install(UnitConversionC::getInstance());
        CAdaptorQuill::resetScaleFactors();
        CAdaptorQuill::instance().setPrintedLine(nullptr);
        m_format.reset();
    }
    void TearDown() override
    {
        // The adaptor instance outlives the fixture, so it must not keep a pointer to this test's
        // line or to m_format, which is destroyed with the fixture.
        CAdaptorQuill::instance().setPrintedLine(nullptr);
        CAdaptorQuill::instance().setFormat(nullptr);
        CAdaptorQuill::resetScaleFactors();
        UnitConversionIC::install(m_savedUnits);
        TPLMgrIC::install(m_savedPool);
        StatusPoolIC::install(nullptr);
        plat::setDebugOutputEnabled(true);
    }

    // A line of the test's own format with the template and fields.
    FormatLineT& line(const char* text, std::initializer_list<FormatFieldT> fields, FormatLineKeyT key = {})
    {
        FormatLineT* added = nullptr;
        EXPECT_EQ(m_format.addLine(key, added), FORMAT_RC_DONE);
        EXPECT_EQ(added->setText(text), FORMAT_RC_DONE);
        for (const FormatFieldT& f : fields)
            EXPECT_EQ(added->addField(f), FORMAT_RC_DONE);
        // This is the line that addLine() handed out, not a copy, so a test can still change it
        // before printing.
        return *added;
    }
    // Prints the line through an engine over the source; the result in rc.
    std::string print(CAdaptor& source, FormatLineT& printed, short* rc = nullptr, bool optional = true)
    {
        CPrintfImpl engine(source);
        EXPECT_EQ(engine.attach(&m_format), FORMAT_RC_DONE);
        char output[2048];
        // The result is handed back rather than checked here, so a test can also print lines that
        // are expected to fail.
        const short result = engine.Print(&printed, output, sizeof output, optional);
        if (rc != nullptr)
            *rc = result;
        return output;
    }

    // Declared before m_status, which takes a reference to it on construction.
    doubles::CallLogC m_log;
    doubles::StatusPoolD m_status{m_log};
    CFormat m_format;
    TPLMgrIC* m_savedPool = nullptr;
    UnitConversionIC* m_savedUnits = nullptr;
};
} // namespace userformattest
