# Reads an .xls file with xlrd and prints what it found, in the same line format as xls_cells.pl.
# Exits 2 when the file is not a workbook xlrd accepts.
import sys

import xlrd

try:
    book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
except Exception as error:  # xlrd's own errors and the compound document's
    print("xlrd: %s: %s" % (type(error).__name__, error), file=sys.stderr)
    sys.exit(2)

TYPE_CODES = {xlrd.XL_CELL_NUMBER: "N", xlrd.XL_CELL_TEXT: "T", xlrd.XL_CELL_DATE: "Date",
              xlrd.XL_CELL_BOOLEAN: "Boolean", xlrd.XL_CELL_ERROR: "Error", xlrd.XL_CELL_BLANK: "Blank"}

out = sys.stdout
for sheet in book.sheets():
    out.write("SHEET\t%s\n" % sheet.name.encode("utf-8").hex())
    for row in range(sheet.nrows):
        for col in range(sheet.ncols):
            cell = sheet.cell(row, col)
            if cell.ctype == xlrd.XL_CELL_EMPTY:
                continue
            font = book.font_list[book.xf_list[cell.xf_index].font_index]
            bold = 1 if font.weight >= 700 else 0  # the weight decides; the bold flag is a leftover
            code = TYPE_CODES.get(cell.ctype, str(cell.ctype))
            if code == "N":
                out.write("%d\t%d\tN\t%d\t%r\n" % (row, col, bold, cell.value))
            else:
                out.write("%d\t%d\t%s\t%d\t%s\n" % (row, col, code, bold, str(cell.value).encode("utf-8").hex()))
