/*
 * Edits pressure, temperature and refraction in the shared EsuDataC record and shows the
 * atmospheric ppm that follows from them. The fields are bound to display copies held here: an
 * edit comes back as a user command through filterCommand, onField converts it into the record,
 * and recompute refreshes the copies from the record. Pressure and height are two views of the one
 * pressure in the record. Default stays in the dialog, while Back and OK replace it with an
 * EsuSetDlgC on the same record.
 */
#include "app/settings/EsuAtmosDlgC.h"

#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/NumericAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/NopCmdC.h"
#include "app/settings/EsuDataC.h"
#include "app/settings/EsuSetDlgC.h"
#include "platform/CoreTypes.h"

namespace
{
const double ESUATMOS_DEFAULT_PRESSURE = 1013.25;
const double ESUATMOS_DEFAULT_DRY = 12.0;
const double ESUATMOS_DEFAULT_HUMIDITY = 60.0;
} // namespace

// The pressure limits are in the display unit and the rows span about the same air pressure: 225
// mmHg is close to 300 hPa. The lowest height belongs to the highest pressure. Any other code,
// including the 0 the constructor falls back to, gives hPa.
EsuAtmosDlgC::PressureRangeT EsuAtmosDlgC::pressureRangeOf(short unit)
{
    switch (unit)
    {
    case 1:
        return {"mmHg", 0, 225.0, 975.0, -1990.441849, 9725.591332};
    case 2:
        return {"mbar", 0, 300.0, 1300.0, -1991.118211, 9724.914969};
    case 4:
        return {"inHg", 1, 8.8, 38.4, -1993.391473, 9778.321375};
    default:
        return {"hPa ", 0, 300.0, 1300.0, -1991.118211, 9724.914969};
    }
}

EsuAtmosDlgC::EsuAtmosDlgC(EsuDataC& data)
    : UserDialogAdgC(DIALOG_ID), m_data(data), m_pressureShown(INVALID_DOUBLE), m_height(INVALID_DOUBLE),
      m_temperatureShown(INVALID_DOUBLE), m_ppm(INVALID_DOUBLE), m_refraction(INVALID_DOUBLE),
      m_halfRefraction(INVALID_DOUBLE), m_relative(INVALID_DOUBLE), m_remembered(), m_pressureUnit(),
      m_temperatureUnit(), m_empty(), m_prototype(CMD_KIND_USER, static_cast<std::uint16_t>(DIALOG_ID))
{
    const PressureRangeT range = pressureRangeOf(devGetStatusOr(ST_PRESSURE_UNIT, 0));
    m_pressureUnit.assignNarrow(range.unit);
    // The adgets given m_prototype send the same kind and value, so filterCommand tells them apart
    // by the command's target.
    m_pressureField = new NumericAdgC(PRESSURE_FIELD, &m_pressureShown, &m_prototype);
    m_pressureField->setDecimals(range.decimals);
    m_pressureField->setRange(range.minimum, range.maximum);
    m_heightField = new DistanceAdgC(HEIGHT_FIELD, &m_height, &m_prototype, 0, 0.0);
    m_heightField->setRange(range.minimumHeight, range.maximumHeight);
    const bool fahrenheit = devGetStatusOr(ST_TEMPERATURE_UNIT, 0) == 1;
    // The degree sign is the single byte 0xB0 of the 8-bit character set.
    m_temperatureUnit.assignNarrow(fahrenheit ? "\xB0"
                                                "F"
                                              : "\xB0"
                                                "C");
    m_temperatureField = new NumericAdgC(TEMPERATURE_FIELD, &m_temperatureShown, &m_prototype);
    m_temperatureField->setDecimals(0);
    m_temperatureField->setNegativeAllowed(true);
    // Both ranges cover the same span: -50 °C * 1.8 + 32 = -58 °F, and 70 °C * 1.8 + 32 = 158 °F.
    if (fahrenheit)
        m_temperatureField->setRange(-58.0, 158.0);
    else
        m_temperatureField->setRange(-50.0, 70.0);
    // Filled by recompute alone: it gets no prototype, and onField has no case for it.
    m_ppmField = new NumericAdgC(PPM_FIELD, &m_ppm, nullptr);
    m_ppmField->setDecimals(0);
    m_ppmField->setNegativeAllowed(true);
    m_ppmField->setRange(-999.9, 999.9);
    m_refractionField = new NumericAdgC(REFRACTION_FIELD, &m_refraction, &m_prototype);
    m_refractionField->setDecimals(2);
    m_refractionField->setRange(0.06, 0.16);
    m_halfRefractionField = new NumericAdgC(HALF_REFRACTION_FIELD, &m_halfRefraction, &m_prototype);
    m_halfRefractionField->setDecimals(2);
    m_halfRefractionField->setRange(0.03, 0.08);
    m_pressureUnitText = new StringAdgC(PRESSURE_UNIT, &m_pressureUnit, nullptr);
    m_emptyText = new StringAdgC(EMPTY_TEXT, &m_empty, nullptr);
    m_temperatureUnitText = new StringAdgC(TEMPERATURE_UNIT, &m_temperatureUnit, nullptr);
    m_softkeys = new SoftkeysAdgC(SOFTKEYS);
    for (std::int16_t key : {KEY_BACK, KEY_OK, KEY_DEFAULT})
        m_softkeys->addSoftkey(key, &m_prototype);
    // Snapshot for Back. onSoftkey reads it by the same indexes, so both lists must change
    // together. An individual ppm edited before this dialog was built is already in it and
    // survives Back.
    const EsuDataC::ValuesT& v = m_data.values();
    m_remembered[0] = v.pressure;
    m_remembered[1] = v.dryTemperature;
    m_remembered[2] = v.wetTemperature;
    m_remembered[3] = v.refractionCoefficient;
    m_remembered[4] = v.individualPpm;
}

EsuAtmosDlgC::~EsuAtmosDlgC()
{
    // Hidden while the adgets still exist; they are then deleted in the reverse order of their
    // creation.
    hide();
    delete m_softkeys;
    delete m_temperatureUnitText;
    delete m_emptyText;
    delete m_pressureUnitText;
    delete m_halfRefractionField;
    delete m_refractionField;
    delete m_ppmField;
    delete m_temperatureField;
    delete m_heightField;
    delete m_pressureField;
}

bool EsuAtmosDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_pressureField->isUsable() && m_heightField->isUsable() &&
           m_temperatureField->isUsable() && m_refractionField->isUsable() && m_softkeys->isUsable();
}

void EsuAtmosDlgC::activate()
{
    UserDialogAdgC::activate();
    // The constructor leaves the shown values invalid, so they are first filled here.
    recompute(true);
}

// Copies the record to the display members, so it must run after a change to the record. In the
// record itself it changes at most the wet temperature, and only when activation is false.
void EsuAtmosDlgC::recompute(bool activation)
{
    EsuDataC::ValuesT& v = m_data.values();
    // 1.
    devConvertSystemToMmi(0, v.pressure, SPL_UNIT_PRESSURE, m_pressureShown, false);
    double height = INVALID_DOUBLE;
    // On failure the height shown before stays.
    if (devConvertPress2Hgt(v.pressure, height) == 0)
        m_height = height;
    devConvertSystemToMmi(0, v.dryTemperature, SPL_UNIT_TEMPERATURE, m_temperatureShown, false);
    // 2.
    m_refraction = v.refractionCoefficient;
    // A coefficient of 0.13 gives 0.065 here; onField doubles an edited half again.
    m_halfRefraction = v.refractionCoefficient * 0.5;
    // 3. The device answers no value for the humidity: none is shown, and
    // the wet temperature stays what it was.
    if (activation)
    {
        // Starts invalid: if the conversion sets nothing, m_relative becomes invalid too, and
        // later edits leave the wet temperature alone.
        double relative = INVALID_DOUBLE;
        devConvertWetDry2Rel(v.wetTemperature, v.dryTemperature, relative);
        m_relative = relative;
    }
    else if (m_relative < INVALID_DOUBLE)
    {
        // The humidity is held while the dry temperature is edited, and the wet one follows: 60 %
        // at 12 °C gives about 8.26 °C. Valid values are taken to lie below INVALID_DOUBLE, hence
        // the < tests.
        double wet = INVALID_DOUBLE;
        if (devConvertDryRel2Wet(v.dryTemperature, m_relative, wet) == 0 && wet < INVALID_DOUBLE)
            v.wetTemperature = wet;
    }
    // 4.
    double ppm = INVALID_DOUBLE;
    // Comes last because it needs the wet temperature settled in step 3. On failure the earlier
    // ppm stays.
    if (devAtmCorr(false, v.pressure, v.dryTemperature, v.wetTemperature, ppm) == 0)
        m_ppm = ppm;
}

// Takes the edited member into the record, then lets recompute bring the other fields into line. A
// failed or invalid conversion leaves the record as it was, so recompute works from the old value.
void EsuAtmosDlgC::onField(std::int16_t field)
{
    EsuDataC::ValuesT& v = m_data.values();
    switch (field)
    {
    case PRESSURE_FIELD:
    {
        double pressure = INVALID_DOUBLE;
        if (devConvertMmiToSystem(0, m_pressureShown, SPL_UNIT_PRESSURE, pressure) == 0 && pressure < INVALID_DOUBLE)
            v.pressure = pressure;
        break;
    }
    case HEIGHT_FIELD:
    {
        double pressure = INVALID_DOUBLE;
        // The record holds no height; recompute derives the shown one from this pressure.
        if (devConvertHgt2Press(m_height, pressure) == 0 && pressure < INVALID_DOUBLE)
            v.pressure = pressure;
        break;
    }
    case TEMPERATURE_FIELD:
    {
        double dry = INVALID_DOUBLE;
        if (devConvertMmiToSystem(0, m_temperatureShown, SPL_UNIT_TEMPERATURE, dry) == 0 && dry < INVALID_DOUBLE)
            v.dryTemperature = dry;
        break;
    }
    case REFRACTION_FIELD:
        v.refractionCoefficient = m_refraction;
        break;
    case HALF_REFRACTION_FIELD:
        // An entry of 0.07 is stored as 0.14, and recompute then refreshes both refraction fields.
        v.refractionCoefficient = m_halfRefraction * 2.0;
        break;
    default:
        // An id without an input case skips the recompute as well.
        return;
    }
    recompute(false);
}

// Hands back either a no-op, which keeps the dialog open, or a replacement by EsuSetDlgC. The
// command must arrive empty, since it is overwritten without a delete.
void EsuAtmosDlgC::onSoftkey(std::int16_t softkey, CommandC*& command)
{
    EsuDataC::ValuesT& v = m_data.values();
    if (softkey == KEY_DEFAULT)
    {
        // The refraction coefficient and the individual ppm are not part of these defaults.
        v.pressure = ESUATMOS_DEFAULT_PRESSURE;
        v.dryTemperature = ESUATMOS_DEFAULT_DRY;
        // The device answers no value: the wet temperature of 60 % at
        // 1013.25 hPa and 12 °C is the reset default.
        double wet = INVALID_DOUBLE;
        if (devConvertDryRel2Wet(v.dryTemperature, ESUATMOS_DEFAULT_HUMIDITY, wet) == 0 && wet < INVALID_DOUBLE)
            v.wetTemperature = wet;
        else
            v.wetTemperature = EsuDataC::DEFAULT_WET_TEMPERATURE;
        recompute(false);
        command = new NopCmdC();
        return;
    }
    if (softkey == KEY_BACK)
    {
        // Restored before the next dialog is built on the record below.
        v.pressure = m_remembered[0];
        v.dryTemperature = m_remembered[1];
        v.wetTemperature = m_remembered[2];
        v.refractionCoefficient = m_remembered[3];
        v.individualPpm = m_remembered[4];
    }
    else if (softkey != KEY_OK)
    {
        command = new NopCmdC();
        return;
    }
    auto* replace = new DlgCmdC(static_cast<std::uint16_t>(DIALOG_ID));
    replace->setOperation(new EsuSetDlgC(m_data), DLG_OP_REPLACE);
    replace->setTarget(this);
    command = replace;
}

// Takes only user commands that carry this dialog's id; the base class handles the others, null
// included.
void EsuAtmosDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getValue() != DIALOG_ID)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // The target must be read before the command is deleted.
    const EventHandlerC* from = command->getTarget();
    delete command;
    command = nullptr;
    if (from == m_softkeys)
    {
        onSoftkey(m_softkeys->getPressedSoftkey(), command);
        return;
    }
    // A null from toAdget means there is no field to take over, and only the no-op remains.
    if (const AdgetC* field = toAdget(const_cast<EventHandlerC*>(from)))
        onField(field->getId());
    // Takes the place of the deleted command, so the caller does not get a null one.
    command = new NopCmdC();
}
