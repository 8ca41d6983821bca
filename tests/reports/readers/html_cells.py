# Parses an HTML page with the standard library's parser and prints its table, one line each:
#   H <section> <row> <column> <class attribute or -> <text as hex UTF-8>
# with section "thead" or "tbody" and "H" replaced by "D" for td cells. A <br> inside a cell reads
# as a line break; entities are decoded. Also prints "TITLE <hex>" and "CHARSET <value>".
import sys
from html.parser import HTMLParser


class TableDump(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.section = "-"
        self.rows = {"thead": -1, "tbody": -1}
        self.column = -1
        self.cell = None
        self.title = None
        self.lines = []

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag in ("thead", "tbody"):
            self.section = tag
        elif tag == "tr":
            self.rows[self.section] += 1
            self.column = -1
        elif tag in ("th", "td"):
            self.column += 1
            self.cell = ["H" if tag == "th" else "D", attrs.get("class") or "-", ""]
        elif tag == "br" and self.cell is not None:
            self.cell[2] += "\n"
        elif tag == "title":
            self.title = ""
        elif tag == "meta" and "charset" in attrs:
            self.lines.append("CHARSET\t%s" % attrs["charset"])

    def handle_endtag(self, tag):
        if tag in ("th", "td") and self.cell is not None:
            kind, cls, text = self.cell
            self.lines.append("%s\t%s\t%d\t%d\t%s\t%s" % (kind, self.section, self.rows[self.section],
                                                          self.column, cls, text.encode("utf-8").hex()))
            self.cell = None
        elif tag == "title":
            self.lines.append("TITLE\t%s" % self.title.encode("utf-8").hex())
            self.title = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell[2] += data
        elif self.title is not None:
            self.title += data


with open(sys.argv[1], encoding="utf-8") as page:
    dump = TableDump()
    dump.feed(page.read())
    dump.close()
print("\n".join(dump.lines))
