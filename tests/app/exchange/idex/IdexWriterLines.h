/*
 * Supplies complete input files as lists of lines without line ends, so that a test chooses the
 * separator and can run the same text with either. The code list stands on its own, while the two
 * job files copy one shared header and append their own blocks. Tests expect messages by line
 * number and records by position, so adding, removing or moving a line here means changing those
 * expectations too. A change to the shared header shifts both job files at once.
 */
#pragma once
// Files as the instrument's IDEX writer lays them out, line by line: a code
// list, a fixed-point job and a measurement job with the blocks the reader
// passes over. Joined with CR LF or LF by the tests.
#include <string>
#include <vector>

namespace idextest
{
inline const std::vector<std::string> CODE_LIST_FILE = {
    "HEADER",
    "\tVERSION 1.20",
    "\tSYSTEM\t\"TS-07 \\\"A\\\"\"",
    "END HEADER",
    "DEFINITIONS",
    "\tLAYERS (LayerNo, Name)",
    "\t  1,\t\"Default\";",
    "\tEND LAYERS",
    "\tCODELIST",
    "\t\tNAME\t\t\"Roads\"",
    "\t\tTEMPLATE_ID\t3",
    "\t\tCODES (Code, Name, OBJTYPE, LayerNo, Shortcut)",
    "\t\t  \"TREE\",\t\"Tree \\\"old\\\"\",\tPOINT,\t1,\t5;",
    "\t\t  \"KERB_LEFT_EDGE16\",\t\"Kerb\",\tLINE,\t1,\t;",
    "\t\t  \"AREA\",\t\"Area\",\tPOLYGON,\t1,\t;",
    "\t\tEND CODES",
    "\t\tATTRIBUTES (Attribute, Code, Default, DATATYPE, MANDATORY, HIDDEN)",
    "\t\t  \"Height\",\t\"TREE\",\t12.500000,\tREAL,\tYES,\tNO;",
    "\t\t  \"Species\",\t\"TREE\",\t\"Oak\",\tTEXT,\tNO,\tYES;",
    "\t\t  \"Count\",\t\"KERB_LEFT_EDGE16\",\t7,\tINT,\tNO,\tNO;",
    "\t\tEND ATTRIBUTES",
    "\tEND CODELIST",
    "END DEFINITIONS",
};

inline const std::vector<std::string> LONG_HEADER = {
    "HEADER",
    "\tVERSION 1.20\t",
    "\tSYSTEM\t\"TS-07\"",
    "\tUNITS",
    "\t\tANGULAR GRADS",
    "\t\tLINEAR  METRE",
    "\t\tTEMP    CELSIUS",
    "\t\tPRESS   HPA",
    "\t\tTIME    DMY",
    "\tEND UNITS",
    "\tPROJECT",
    "\t\tNAME\t\"FIXJOB\"",
    "\t\tOPERATOR\t\"ANNA\"",
    "\t\tCREATION_DATE\t05-03-2021/14:07:00.0",
    "\tEND PROJECT",
    "END HEADER",
};

inline std::vector<std::string> fixedPointFile()
{
    // Works on a copy, so the shared header stays as it is for the other file and for the next
    // call.
    std::vector<std::string> lines = LONG_HEADER;
    // The three points differ in what they leave empty: A1 nothing, A2 the elevation and the date,
    // A3 also east and north. Some dates and empty fields have a tab before the comma, which must
    // not become part of the value.
    lines.insert(lines.end(), {
        "DATABASE",
        "\tPOINTS (PointNo, PointID, East, North, Elevation, Code, Date, CLASS)",
        "\t\t8388609,\t\"A1\",\t1234.500000,\t5678.250000,\t101.125000,\t\"TREE\",\t05-03-2021/14:07:00.0\t,\tFIX;",
        "\t\t8388610,\t\"A2\",\t1000.000000,\t-2000.000000,\t,\t\"\",\t\t,\tFIX;",
        "\t\t8388611,\t\"A3\",\t,\t,\t55.500000,\t\"\",\t\t,\tFIX;",
        "\tEND POINTS",
        "END DATABASE",
        "THEODOLITE",
        "\tINSTRUMENTS (Name, TheoNo, EDMNo, V_TYPE)",
        "\t\t\"TS-07\",\t123456,\t0,\tZENITH;",
        "\tEND INSTRUMENTS",
        "END THEODOLITE",
    });
    return lines;
}

inline std::vector<std::string> measurementFile()
{
    std::vector<std::string> lines = LONG_HEADER;
    lines.insert(lines.end(), {
        "DATABASE",
        "\tPOINTS (PointNo, PointID, East, North, Elevation, Code, Date, CLASS)",
        "\t\t8388612,\t\"P100\", , , ,\"WALL\",\t05-03-2021/14:07:00.0\t,\tMEAS;",
        "\t\t8388613,\t\"ST1\",\t100.000000,\t200.000000,\t10.000000,\t\"\",\t05-03-2021/14:07:00.0\t,\tFIX;",
        "\t\tTHEMINFO (PointNo, PointID, Attribute, Value)",
        "\t\t\t8388612,\t\"P100\",\t\"Height\",\t12.5;",
        "\t\tEND THEMINFO",
        "\t\tANNOTATIONS (PointNo, PointID, Annotation)",
        "\t\t\t8388613,\t\"ST1\",\t\"BENCH\";",
        "\t\tEND ANNOTATIONS",
        "\tEND POINTS",
        "END DATABASE",
        "METEO",
        "\tELEMENTS (StnNo, StnID, Date, DryTemp, AtmPress, RefCoeff)",
        "\t\t8388613,\t\"ST1\",\t05-03-2021/14:07:00.0,\t12.000000,\t1013.250000,\t0.130000;",
        "\tEND ELEMENTS",
        "END METEO",
        "THEODOLITE",
        "\tINSTRUMENTS (Name, TheoNo, EDMNo, V_TYPE)",
        "\t\t\"TS-07\",\t123456,\t0,\tZENITH;",
        "\tEND INSTRUMENTS",
        "\tCONFIGS (CfgNo, InstrName, Date, AddConst)",
        "\t\t1,\t\"TS-07\",\t05-03-2021/14:07:00.0,\t0.000000;",
        "\tEND CONFIGS",
        "\tSETUP",
        "\t\tSTN_NO\t8388613",
        "\t\tSTN_ID\t\"ST1\"",
        "\t\tINST_HT\t1.550000;",
        "\tEND SETUP",
        "\tSLOPE (TgtNo, TgtID, CfgNo, Hz, Vz, SDist, RefHt, Date, Ppm, ApplType, Flags)",
        "\t\t8388612,\t\"P100\",\t1,\t123.456700,\t98.765400,\t25.123000,\t1.500000,\t05-03-2021/14:07:00.0,\t0.000000,\t0,\t00000000;",
        "\tEND SLOPE",
        "END THEODOLITE",
    });
    return lines;
}
}
