/*
 * Writes one alignment job as GSI lines: a header, one line for the start of each element and a
 * closing line for the end point. Values are first put into a shared pool under their word
 * numbers; a template then names the words the encoder joins into a line for the output channel,
 * and the pool is emptied for the next one. The header has to be written before the elements,
 * because it sets the kind and the start chainage they work from. The chainage of a horizontal
 * alignment is summed up from call to call.
 */
#include "app/exchange/alignment/ExportAlnObjC.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "app/exchange/export/GsiCutTallyC.h"
#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/export/RecordFieldWriters.h"
#include "app/framework/DevFacade.h"
#include "app/storage/FSParabolaC.h"
#include "app/storage/FSR3dAlignmentC.h"
#include "app/storage/FSR3dCurveC.h"
#include "app/storage/FSR3dLineC.h"
#include "app/storage/FSR3dSpiralC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"
#include "platform/CoreTypes.h"

namespace
{
// Word 74 stands only in the template with four parameters, and word 73 is left out of the
// vertical one, so the template chosen has to match the words pooled for the line.
const char* const ALN_TEMPLATE_HEADER = "(\"\",\"GSI\"),ST196^1,ID41,ID42,ID43";
const char* const ALN_TEMPLATE_HZ_FOUR = "(\"\",\"GSI\"),ST196^1,ID11,ID71,ID72,ID73,ID74,ID81,ID82";
const char* const ALN_TEMPLATE_HZ = "(\"\",\"GSI\"),ST196^1,ID11,ID71,ID72,ID73,ID81,ID82";
const char* const ALN_TEMPLATE_VERTICAL = "(\"\",\"GSI\"),ST196^1,ID11,ID71,ID72,ID83";
const char* const ALN_NONE_TEXT = "NON";
// Length of the "ALN_" or "PRF_" that the import puts before the name in the file.
const std::size_t ALN_PREFIX_LENGTH = 4;

// Anything from the marker upwards, and NaN too, counts as unset. Negative values are set, which
// the signed radii rely on.
bool alnIsSet(double value)
{
    return value < INVALID_DOUBLE;
}

bool alnWriteNumber(unsigned short id, double value)
{
    return writeNumberValue(id, value, SPL_UNIT_NUMBER2, SPL_UNIT_COORDINATE, true) == 0;
}

// Word 11 holds a number of its own kind, which the encoder writes as a
// distance word (a point id is a text).
bool alnWriteChainage(double value)
{
    return writeNumberValue(11, value, SPL_UNIT_NUMBER2, SPL_UNIT_NUMBER2, true) == 0;
}

bool alnWriteText(unsigned short id, const char* text)
{
    return writeTextValue(id, text, true) == 0;
}

// Null for an unreadable type, for a failed load and for a record that is no element, such as the
// alignment's own.
std::unique_ptr<FSR3dSegmentC> alnLoadElement(const FSRecordRefT& ref)
{
    std::uint8_t type = 0;
    if (!FSStorageC::getInstance()->getItemType(ref, type))
        return nullptr;
    std::unique_ptr<FSR3dSegmentC> element;
    switch (type)
    {
    case FS_ITEM_ALIGNMENT_LINE:
        element = std::make_unique<FSR3dLineC>();
        break;
    case FS_ITEM_ALIGNMENT_CURVE:
        element = std::make_unique<FSR3dCurveC>();
        break;
    case FS_ITEM_ALIGNMENT_SPIRAL:
        element = std::make_unique<FSR3dSpiralC>();
        break;
    case FS_ITEM_ALIGNMENT_PARABOLA:
        element = std::make_unique<FSParabolaC>();
        break;
    default:
        return nullptr;
    }
    return element->load(ref) ? std::move(element) : nullptr;
}

// The clothoid parameter of a spiral from or to a straight.
double alnClothoidParameter(double length, double radius)
{
    // The root is taken from absolute values and the sign of the radius is put back after it:
    // length 50 and radius -200 give sqrt(10000) = 100, returned as -100.
    const double a = std::sqrt(std::fabs(length) * std::fabs(radius));
    return radius < 0.0 ? -a : a;
}
} // namespace

ExportAlnObjC::ExportAlnObjC(const char* jobName) : m_chainage(INVALID_DOUBLE)
{
    // The array starts zeroed and the copy stops one short of its size, so a longer name is cut to
    // 17 characters and stays terminated.
    std::strncpy(m_jobName, jobName != nullptr ? jobName : "", sizeof m_jobName - 1);
    m_alignments.open(m_jobName);
    // Record order has to be the order along the alignment, since chainages are added up from one
    // element to the next.
    m_elements.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, true);
    m_elements.setUnflaggedOnly(1);
    m_elements.open(m_jobName);
}

// Only tests that the job has a readable alignment record. What it loads is dropped; writeHeader
// loads it again for its values.
bool ExportAlnObjC::loadAlignment()
{
    FSRecordRefT ref;
    m_alignments.getCurrentRef(ref);
    FSR3dAlignmentC alignment;
    return ref.isValid() && alignment.load(ref);
}

bool ExportAlnObjC::writeLine(const char* formatTemplate)
{
    char tpl[128] = {};
    std::strncpy(tpl, formatTemplate, sizeof tpl - 1);
    char* line = outputLineBuffer();
    // Emptied first, so that an encoder run that leaves nothing behind is noticed and counts as a
    // failure.
    line[0] = '\0';
    if (GsiCutTallyC::scanLine(tpl, static_cast<unsigned short>(OUTPUT_LINE_SIZE), line) != 0 || line[0] == '\0')
        return false;
    std::size_t length = std::strlen(line);
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
        line[--length] = '\0';
    return writeOutputLineResult() == OUTPUT_STATUS_OK;
}

bool ExportAlnObjC::writeHeader()
{
    FSRecordRefT ref;
    m_alignments.getCurrentRef(ref);
    FSR3dAlignmentC alignment;
    if (!ref.isValid() || !alignment.load(ref))
    {
        // The reply goes out only when the alignment record cannot be read; the failures further
        // down just return false.
        sendReplyCode(SERIAL_REPLY_REJECTED);
        return false;
    }
    m_chainage = alignment.getStartChainage();
    m_kind = alignment.getKind();
    if (m_kind != 0 && m_kind != 1)
        return false;
    // A job "ALN_ROAD1" goes out as "ROAD1"; a job name of four characters or fewer leaves the
    // word empty.
    const char* name = std::strlen(m_jobName) > ALN_PREFIX_LENGTH ? m_jobName + ALN_PREFIX_LENGTH : "";
    if (!alnWriteText(42, m_kind == 0 ? "HZALIGNM" : "VALIGNM") || !alnWriteText(41, name) || !alnWriteText(43, "STACOORD"))
        return false;
    const bool written = writeLine(ALN_TEMPLATE_HEADER);
    devCleanTempPool();
    return written;
}

std::uint16_t ExportAlnObjC::getRecordsDone()
{
    // On the last record the whole count is reported in place of the position, and a negative
    // position counts as 0.
    const int done = m_elements.isLast() ? m_elements.getCount() : m_elements.getPosition();
    return static_cast<std::uint16_t>(done < 0 ? 0 : done);
}

short ExportAlnObjC::writeNextElement()
{
    if (m_elements.getCount() <= 0)
        return ELEMENTS_DONE;
    FSRecordRefT ref;
    m_elements.getCurrentRef(ref);
    std::uint8_t type = 0;
    FSStorageC::getInstance()->getItemType(ref, type);
    // The alignment's own record makes no line, so it is stepped over within the same call.
    if (type == FS_ITEM_ALIGNMENT)
    {
        m_elements.next();
        m_elements.getCurrentRef(ref);
    }
    const char* keyword = nullptr;
    double first = INVALID_DOUBLE;
    double second = INVALID_DOUBLE;
    FSR3dPointC point;
    double length = INVALID_DOUBLE;
    short result = ELEMENT_WRITTEN;
    // The last record closes the job and is no element itself. Its line takes the end point of the
    // element before it, so the iterator goes back one; next() at the end of the method returns it
    // to the last record.
    if (m_elements.isLast())
    {
        m_elements.previous();
        m_elements.getCurrentRef(ref);
        const std::unique_ptr<FSR3dSegmentC> last = alnLoadElement(ref);
        if (last == nullptr)
            return ELEMENT_ERROR;
        point = last->getEndPoint();
        length = last->getLength();
        keyword = "EOP";
        result = ELEMENTS_DONE;
    }
    else
    {
        const std::unique_ptr<FSR3dSegmentC> element = alnLoadElement(ref);
        if (element == nullptr)
            return ELEMENT_ERROR;
        point = element->getStartPoint();
        length = element->getLength();
        switch (element->getItemType())
        {
        case FS_ITEM_ALIGNMENT_LINE:
            keyword = "STRAIGHT";
            break;
        case FS_ITEM_ALIGNMENT_CURVE:
            keyword = "CURVE";
            first = static_cast<FSR3dCurveC&>(*element).getRadius();
            break;
        case FS_ITEM_ALIGNMENT_PARABOLA:
            keyword = "PARABOLA";
            first = static_cast<FSParabolaC&>(*element).getParameter();
            break;
        default:
        {
            // alnLoadElement builds four types and three are handled above, so only a spiral gets
            // here and the cast holds.
            const auto& spiral = static_cast<FSR3dSpiralC&>(*element);
            const double r1 = spiral.getStartRadius();
            const double r2 = spiral.getEndRadius();
            // An unset radius marks the straight end of the spiral. With the start unset, an end
            // radius of 200 and a length of 50, the line says SPIRIN with parameter 100.
            if (!alnIsSet(r1) && alnIsSet(r2))
            {
                keyword = "SPIRIN";
                first = alnClothoidParameter(length, r2);
            }
            else if (alnIsSet(r1) && !alnIsSet(r2))
            {
                keyword = "SPIROUT";
                first = alnClothoidParameter(length, r1);
            }
            else if (alnIsSet(r1) && alnIsSet(r2))
            {
                // Radii of 200 and 200.00005 differ by less than the tolerance and end in an
                // error; 500 and then 200 is a CURVEIN that carries both radii unchanged.
                if (std::fabs(r1 - r2) < RADIUS_TOLERANCE)
                    return ELEMENT_ERROR;
                keyword = std::fabs(r1) > std::fabs(r2) ? "CURVEIN" : "CURVEOUT";
                first = r1;
                second = r2;
            }
            else
                return ELEMENT_ERROR; // neither radius: no keyword names it
            break;
        }
        }
    }
    bool written = true;
    if (m_kind == 0)
    {
        // The chainage is written before the length is added, so it belongs to the start of the
        // element: from 1000 with lengths 50 and 30 the lines read 1000, 1050 and, for the end
        // point, 1080.
        written = alnWriteChainage(m_chainage);
        if (alnIsSet(length))
            m_chainage += length;
    }
    else
    {
        // The points of a vertical alignment carry the chainage as their x, so nothing is summed
        // up.
        m_chainage = 0.0;
        written = alnWriteChainage(point.getX());
    }
    // After the first failed write the && skips the rest, and the method returns before a line is
    // sent.
    written = written && alnWriteText(71, keyword);
    // A straight and the end point have no parameter; the import reads their "NON" back as 0.
    written = written && (alnIsSet(first) ? alnWriteNumber(72, first) : alnWriteText(72, ALN_NONE_TEXT));
    written = written && alnWriteText(73, ALN_NONE_TEXT);
    if (alnIsSet(second))
        written = written && alnWriteNumber(74, second);
    if (m_kind == 0)
        written = written && alnWriteNumber(81, point.getX()) && alnWriteNumber(82, point.getY());
    else
        written = written && alnWriteNumber(83, point.getY());
    if (!written)
        return ELEMENT_ERROR;
    const char* tpl = m_kind != 0 ? ALN_TEMPLATE_VERTICAL : (alnIsSet(second) ? ALN_TEMPLATE_HZ_FOUR : ALN_TEMPLATE_HZ);
    if (!writeLine(tpl))
        return ELEMENT_ERROR;
    m_elements.next();
    devCleanTempPool();
    return result;
}
