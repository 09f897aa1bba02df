#!/usr/bin/python3
"""The import files of the ASCII and DXF runs, written on the host.

usage: ascii_dxf_files.py points PATH   a header line and 19 lines of
                                         id, easting, northing (US feet)
       ascii_dxf_files.py drawing PATH  an R12 drawing written by ezdxf:
                                         14 layers L01..L14 with one POINT
                                         each, a block PTB with the
                                         attribute definitions PTID and
                                         NOTE, and one INSERT of it on L02
                                         with the attributes PTID=INS1 and
                                         NOTE=north
Prints nothing; exit 0 when the file was written.
"""
import sys


def points(path):
    with open(path, "w", newline="") as f:
        f.write("id,easting,northing\r\n")
        for i in range(1, 20):
            f.write("P%02d,%.3f,%.3f\r\n" % (i, 1000.0 + i * 3.25, 2000.0 - i * 1.5))


def drawing(path):
    import ezdxf

    doc = ezdxf.new("R12")
    msp = doc.modelspace()
    for i in range(1, 15):
        name = "L%02d" % i
        doc.layers.add(name)
        msp.add_point((100.0 + i, 200.0 + i, 10.0 + i), dxfattribs={"layer": name})
    block = doc.blocks.new(name="PTB")
    block.add_attdef("PTID", (0, 0), dxfattribs={"height": 1.0})
    block.add_attdef("NOTE", (0, 2), dxfattribs={"height": 1.0})
    ref = msp.add_blockref("PTB", (500.0, 600.0, 7.0), dxfattribs={"layer": "L02"})
    ref.add_attrib("PTID", "INS1", (500.0, 600.0))
    ref.add_attrib("NOTE", "north", (500.0, 602.0))
    doc.saveas(path)


def main():
    kind, path = sys.argv[1:3]
    {"points": points, "drawing": drawing}[kind](path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
