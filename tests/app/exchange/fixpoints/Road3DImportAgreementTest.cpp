// The alignment import and the road 3D program agree on the records: an
// alignment built directly (every horizontal element kind; a profile of
// straights and a parabola) is written as GSI lines, the job deleted and
// the lines imported; the road 3D program then loads the imported job into
// the same path as the one it was built from.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FormatterFixture.h"
#include "app/exchange/alignment/ExportAlnObjC.h"
#include "app/exchange/alignment/ImportAlnObjC.h"
#include "app/programs/roads/alignment/CurveC.h"
#include "app/programs/roads/alignment/LineC.h"
#include "app/programs/roads/alignment/ParabolaC.h"
#include "app/programs/roads/alignment/SpiralC.h"
#include "app/programs/roads/road3d/Road3DDataC.h"
#include "platform/CoreTypes.h"

namespace
{
// The test below stores paths, exports each job to lines, deletes the jobs, imports the lines and
// compares what is loaded. The static helpers use ASSERT macros and so return void; a fatal
// failure in one leaves that helper and marks the test failed, but the caller carries on with its
// next statement.
class Road3DImportAgreementTest : public formattertest::FormatterFixture
{
protected:
    void SetUp() override
    {
        FormatterFixture::SetUp();
        ASSERT_EQ(devSetStatus(137, 0), 0);
    }
    // The arguments go straight to setFromPoints of the element type: start and end point first,
    // then radii and length for a spiral, a radius for a curve, a parameter for a parabola.
    // Elements must be added in path order, since each one is appended behind the last.
    template <class T, class... A>
    static void add(PathC& path, A... args)
    {
        auto element = std::make_unique<T>();
        ASSERT_EQ(element->setFromPoints(args...), 1);
        // append is handed a named pointer of the base type; a unique_ptr to the derived element
        // would not bind to such a parameter.
        std::unique_ptr<SegmentC> segment = std::move(element);
        ASSERT_TRUE(path.append(segment));
    }
    static void name(PathC& path, const char* text, PathKind kind)
    {
        FixStringT n;
        n.assignNarrow(text);
        path.setName(n);
        path.setPathKind(kind);
        path.setStartChainage(1000.0);
    }
    std::vector<std::string> exportLines(const char* job)
    {
        // The error_code overload keeps a missing file, as on a first export, from throwing.
        // Removing the old file means the bytes read below come from this export and not from the
        // previous job.
        std::error_code ec;
        std::filesystem::remove(m_root.host("Internal Memory/road.aln"), ec);
        toFile(u"\\Internal Memory\\road.aln");
        {
            // The inner scope destroys the exporter before the output helper is cleaned up and the
            // file is read.
            ExportAlnObjC exporter(job);
            EXPECT_TRUE(exporter.writeHeader());
            // The first result other than ELEMENT_WRITTEN ends the loop; the bound of 30 keeps it
            // finite and is well above the seven elements of the longest path here.
            for (int i = 0; i < 30; ++i)
                if (exporter.writeNextElement() != ExportAlnObjC::ELEMENT_WRITTEN)
                    break;
        }
        GsiPrintfOutputHelperC::CleanUp();
        const std::string bytes = fileBytes("Internal Memory/road.aln");
        std::vector<std::string> lines;
        std::size_t at = 0;
        while (at < bytes.size())
        {
            // Text without a closing line break still becomes a line: "AB\r\nCD" gives "AB" from 0
            // to 2, then at is 4, nothing is found, end becomes 6 and "CD" is taken. A closing
            // break adds no empty line, because at then equals the size.
            std::size_t end = bytes.find("\r\n", at);
            if (end == std::string::npos)
                end = bytes.size();
            lines.push_back(bytes.substr(at, end - at));
            at = end + 2;
        }
        return lines;
    }
    static void importLines(const std::vector<std::string>& lines)
    {
        // One importer takes all lines of a job, so what it gathers from earlier lines is there
        // for later ones; each job gets a new importer.
        ImportAlnObjC importer;
        for (const std::string& line : lines)
        {
            // exportLines cut off the line break, so a blank is put back to close the last word.
            // Each line is scanned before it is processed.
            ASSERT_TRUE(importer.scanLine((line + " ").c_str())) << line;
            ASSERT_TRUE(importer.processLine()) << line;
        }
    }
    // The same elements: kind, end points, length, radii or parameter, to
    // the millimetre the file carries.
    static void expectSamePath(PathC& built, PathC& loaded)
    {
        // Fatal on purpose: with unequal counts the loop would ask the loaded path for segments it
        // may not have.
        ASSERT_EQ(loaded.count(), built.count());
        EXPECT_NEAR(loaded.getStartChainage(), built.getStartChainage(), 1e-6);
        const PathKind kind = built.getPathKind();
        for (std::uint16_t i = 0; i < built.count(); ++i)
        {
            SCOPED_TRACE(i);
            SegmentC& a = *built.segmentAt(i);
            SegmentC& b = *loaded.segmentAt(i);
            // The casts further down rely on this check, as they use the kind of the built segment
            // to cast both.
            ASSERT_EQ(b.getKind(), a.getKind());
            for (const auto& [p, q] : {std::pair{&a.getStartPoint(), &b.getStartPoint()},
                                       std::pair{&a.getEndPoint(), &b.getEndPoint()}})
            {
                EXPECT_NEAR(q->getX(), p->getX(), 1e-3);
                EXPECT_NEAR(q->getY(), p->getY(), 1e-3);
            }
            EXPECT_NEAR(b.length(kind), a.length(kind), 1e-3);
            // Radii and parameters are compared relatively: 300 may differ by 0.3, and -8000 by 8,
            // where fabs keeps the tolerance positive. INVALID_DOUBLE stands for no finite radius,
            // as at the straight end of a spiral, and must come back exactly.
            const auto same = [](double got, double want) {
                if (want < INVALID_DOUBLE)
                    EXPECT_NEAR(got, want, 1e-3 * std::fabs(want));
                else
                    EXPECT_EQ(got, INVALID_DOUBLE);
            };
            if (a.getKind() == SEGMENT_CURVE)
                same(static_cast<CurveC&>(b).getRadius(), static_cast<CurveC&>(a).getRadius());
            if (a.getKind() == SEGMENT_SPIRAL)
            {
                same(static_cast<SpiralC&>(b).getStartRadius(), static_cast<SpiralC&>(a).getStartRadius());
                same(static_cast<SpiralC&>(b).getEndRadius(), static_cast<SpiralC&>(a).getEndRadius());
            }
            if (a.getKind() == SEGMENT_PARABOLA)
                same(static_cast<ParabolaC&>(b).getParameter(), static_cast<ParabolaC&>(a).getParameter());
        }
    }
};

TEST_F(Road3DImportAgreementTest, AnImportedAlignmentLoadsAsTheOneBuiltDirectly)
{
    Road3DDataC data;
    PathC horizontal;
    name(horizontal, "ALN_MAIN", PATH_HORIZONTAL);
    add<LineC>(horizontal, RoadPointC(1000, 5000), RoadPointC(1100, 5000));
    add<SpiralC>(horizontal, RoadPointC(1100, 5000), RoadPointC(1149.9, 4998.6), INVALID_DOUBLE, 300.0, 50.0);
    add<CurveC>(horizontal, RoadPointC(1149.9, 4998.6), RoadPointC(1228.1, 4983.3), 300.0);
    add<SpiralC>(horizontal, RoadPointC(1228.1, 4983.3), RoadPointC(1275.0, 4966.0), 300.0, INVALID_DOUBLE, 50.0);
    // Here both radii are finite, first tightening from 600 to 250 and then opening from 250 to
    // 800, unlike the two spirals above that have one straight end.
    add<SpiralC>(horizontal, RoadPointC(1275.0, 4966.0), RoadPointC(1305.0, 4955.0), 600.0, 250.0, 32.0);
    add<SpiralC>(horizontal, RoadPointC(1305.0, 4955.0), RoadPointC(1335.0, 4946.0), 250.0, 800.0, 31.5);
    add<LineC>(horizontal, RoadPointC(1335.0, 4946.0), RoadPointC(1400.0, 4930.0));
    ASSERT_TRUE(data.storeAlignment(horizontal));
    PathC profile;
    name(profile, "PRF_MAIN", PATH_VERTICAL);
    // In the profile X is the chainage and Y the height, so the first X equals the start chainage
    // of 1000 set by name.
    add<LineC>(profile, RoadPointC(1000, 100), RoadPointC(1100, 102));
    add<ParabolaC>(profile, RoadPointC(1100, 102), RoadPointC(1300, 101), -8000.0);
    add<LineC>(profile, RoadPointC(1300, 101), RoadPointC(1400, 99));
    ASSERT_TRUE(data.storeAlignment(profile));

    // Both jobs must be exported before the deletion below, which removes the records the exporter
    // reads.
    const std::vector<std::string> alnLines = exportLines("ALN_MAIN");
    const std::vector<std::string> prfLines = exportLines("PRF_MAIN");
    std::string words;
    for (const auto& l : alnLines)
        words += l + "\n";
    // Without this check the paths could agree although some element kind never reached the lines.
    for (const char* word : {"STRAIGHT", "SPIRIN", "CURVE", "SPIROUT", "CURVEIN", "CURVEOUT"})
        EXPECT_NE(words.find(word), std::string::npos) << word << "\n" << words;
    std::string profileWords;
    for (const auto& l : prfLines)
        profileWords += l + "\n";
    EXPECT_NE(profileWords.find("PARABOLA"), std::string::npos) << profileWords;

    FSStorageC::getInstance()->deleteJobs(nullptr, FS_CONTENT_ALIGNMENT);
    // Zero records here shows that the path loaded later comes from the imported lines and not
    // from the stored original.
    ASSERT_EQ(countAlignmentRecords("ALN_MAIN"), 0);
    importLines(alnLines);
    importLines(prfLines);

    FixStringT job;
    job.assignNarrow("ALN_MAIN");
    PathC loaded;
    // The kind is set before loading, for the horizontal path here and for the profile below.
    loaded.setPathKind(PATH_HORIZONTAL);
    ASSERT_TRUE(data.loadAlignment(job, loaded, false));
    expectSamePath(horizontal, loaded);
    job.assignNarrow("PRF_MAIN");
    PathC loadedProfile;
    loadedProfile.setPathKind(PATH_VERTICAL);
    ASSERT_TRUE(data.loadAlignment(job, loadedProfile, false));
    expectSamePath(profile, loadedProfile);
}
} // namespace
