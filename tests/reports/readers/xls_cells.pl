#!/usr/bin/perl
# Reads an .xls file with Spreadsheet::ParseExcel and prints what it found, one line each:
#   SHEET <name as hex UTF-8>
#   <row> <column> N <bold 0/1> <number>
#   <row> <column> T <bold 0/1> <text as hex UTF-8>
#   <row> <column> <other type> <bold> <value as hex UTF-8>
# fields separated by tabs. Exits 2 when the file is not a workbook the module accepts.
use strict;
use warnings;
use Encode qw(decode encode_utf8);
use Spreadsheet::ParseExcel;

# ParseExcel turns each UTF-16 code unit of a text into one character, so a character beyond U+FFFF
# arrives as its two surrogates: join them again, refusing a surrogate without its partner.
sub JoinSurrogates {
    my ($text) = @_;
    return $text unless $text =~ /[\x{D800}-\x{DFFF}]/;
    return decode('UTF-16BE', pack('n*', map { ord } split //, $text), Encode::FB_CROAK);
}

my $parser = Spreadsheet::ParseExcel->new();
my $book = $parser->parse($ARGV[0]);
if (!defined $book) {
    print STDERR "ParseExcel: ", $parser->error(), "\n";
    exit 2;
}
for my $sheet ($book->worksheets()) {
    print "SHEET\t", unpack("H*", encode_utf8($sheet->get_name())), "\n";
    my ($rowMin, $rowMax) = $sheet->row_range();
    my ($colMin, $colMax) = $sheet->col_range();
    for my $row ($rowMin .. $rowMax) {
        for my $col ($colMin .. $colMax) {
            my $cell = $sheet->get_cell($row, $col) or next;
            my $bold = $cell->get_format()->{Font}->{Bold} ? 1 : 0;
            my $type = $cell->type();
            if ($type eq 'Numeric') {
                printf "%d\t%d\tN\t%d\t%.17g\n", $row, $col, $bold, $cell->unformatted();
            } else {
                my $code = $type eq 'Text' ? 'T' : $type;
                print "$row\t$col\t$code\t$bold\t", unpack("H*", encode_utf8(JoinSurrogates($cell->value()))), "\n";
            }
        }
    }
}
