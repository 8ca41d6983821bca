#include "store/FormatUtils.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace {

const int GeneralPrecision = 15;

struct TSeparators {
    QString Decimal;
    QString Group;
};

TSeparators LocaleSeparators()
{
    const QLocale locale;
    return {locale.decimalPoint(), locale.groupSeparator()};
}

// A non-negative decimal number as digit texts: Integer without leading zeros ("" for zero),
// Fraction with exactly as many digits as asked for.
struct TDecimal {
    QString Integer;
    QString Fraction;

    bool IsZero() const
    {
        return Integer.isEmpty() &&
               std::all_of(Fraction.begin(), Fraction.end(), [](QChar c) { return c == u'0'; });
    }
};

// The significant digits and decimal exponent of a finite non-negative value, in the shortest
// form that reads back as the same double (2.675 gives "2675" and 0), so rounding acts on the
// number as it was typed rather than on its binary neighbour.
struct TDigits {
    QString Digits;
    int Exponent = 0; // value = D.DDD x 10^Exponent
};

TDigits ShortestDigits(double value, int precision = -1)
{
    char buffer[64];
    const std::to_chars_result result =
        precision < 0
            ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific)
            : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, precision);
    const QString text = QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer));
    const int e = text.indexOf(u'e');
    TDigits digits;
    digits.Digits = text.left(e).remove(u'.');
    digits.Exponent = text.mid(e + 1).toInt();
    while (digits.Digits.size() > 1 && digits.Digits.endsWith(u'0'))
        digits.Digits.chop(1);
    return digits;
}

// Adds one unit in the last place of a digit text; true when it carried out of the first digit.
bool IncrementDigits(QString& digits)
{
    for (int i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != u'9') {
            digits[i] = QChar(digits[i].unicode() + 1);
            return false;
        }
        digits[i] = u'0';
    }
    return true;
}

TDecimal RoundHalfAwayFromZero(double magnitude, int decimals)
{
    const TDigits shortest = ShortestDigits(magnitude);
    const int point = shortest.Exponent + 1; // digits before the decimal point
    TDecimal result;
    if (point > 0)
        result.Integer = shortest.Digits.left(point).leftJustified(point, u'0');
    result.Fraction = QString(std::max(0, -point), u'0') + shortest.Digits.mid(std::max(point, 0));

    const bool roundUp = result.Fraction.size() > decimals && result.Fraction[decimals] >= u'5';
    result.Fraction = result.Fraction.left(decimals).leftJustified(decimals, u'0');
    if (roundUp) {
        QString all = result.Integer + result.Fraction;
        if (IncrementDigits(all))
            all.prepend(u'1');
        result.Integer = all.left(all.size() - decimals);
        result.Fraction = all.right(decimals);
    }
    while (result.Integer.startsWith(u'0'))
        result.Integer.remove(0, 1);
    return result;
}

// One section of a format, read once: the characters to print and where the digits go.
class TSection {
public:
    explicit TSection(const QString& text) : FText(text) { Scan(); }

    int Decimals() const { return FFractionPlaces; }

    QString Render(const TDecimal& number, bool leadingMinus, const TSeparators& separators) const
    {
        const QString integer = number.Integer.rightJustified(FIntegerPlaces, u'0');
        QString out = leadingMinus ? QStringLiteral("-") : QString();
        int integerPlace = 0;
        int fractionPlace = 0;
        bool afterPoint = false;
        for (const QChar c : FText) {
            if (IsDigitPlace(c) && !afterPoint) {
                AppendIntegerPlace(out, integer, integerPlace++, separators);
            } else if (IsDigitPlace(c)) {
                out += number.Fraction[fractionPlace++];
            } else if (c == u'.' && !afterPoint) {
                afterPoint = true;
                // Without integer places the integer digits still print, before the separator.
                if (FIntegerPlaces == 0)
                    AppendDigits(out, integer, integer.size() - 1, 0, separators);
                if (FFractionPlaces > 0)
                    out += separators.Decimal;
            } else if (c != u',') {
                out += c;
            }
        }
        return out;
    }

private:
    static bool IsDigitPlace(QChar c) { return c == u'0'; }

    void Scan()
    {
        bool afterPoint = false;
        for (const QChar c : FText) {
            if (IsDigitPlace(c) && !afterPoint)
                ++FIntegerPlaces;
            else if (IsDigitPlace(c))
                ++FFractionPlaces;
            else if (c == u'.')
                afterPoint = true;
            else if (c == u',' && !afterPoint)
                FThousands = true;
        }
    }

    // Integer places are matched to digits from the right; the first place takes every digit
    // that has no place of its own.
    void AppendIntegerPlace(QString& out, const QString& integer, int place,
                            const TSeparators& separators) const
    {
        const int position = FIntegerPlaces - 1 - place; // counted from the right, 0 = units
        const int highest = place == 0 ? std::max(static_cast<int>(integer.size()) - 1, position) : position;
        AppendDigits(out, integer, highest, position, separators);
    }

    // The digits at positions highest down to lowest (0 = units), with a group separator after
    // every third position from the right.
    void AppendDigits(QString& out, const QString& integer, int highest, int lowest,
                      const TSeparators& separators) const
    {
        for (int position = highest; position >= lowest; --position) {
            if (position >= integer.size())
                continue;
            out += integer[integer.size() - 1 - position];
            if (FThousands && position > 0 && position % 3 == 0)
                out += separators.Group;
        }
    }

    QString FText;
    int FIntegerPlaces = 0;
    int FFractionPlaces = 0;
    bool FThousands = false;
};

// Splits at every ';', into at most three sections. A currency symbol is part of the format
// text as it stands, so no character may open a quoted stretch that would swallow a separator.
QStringList SplitSections(const QString& format)
{
    QStringList sections = format.split(u';');
    while (sections.size() > 3)
        sections.removeLast();
    return sections;
}

// The general form: fixed notation while it needs at most 15 integer digits and the value is at
// least 0.00001, scientific ("1.5E20", "1E-7") otherwise.
QString FormatGeneral(double value, const TSeparators& separators)
{
    if (value == 0)
        return QStringLiteral("0");
    const TDigits digits = ShortestDigits(std::fabs(value), GeneralPrecision - 1);
    const QString sign = value < 0 ? QStringLiteral("-") : QString();
    const int exponent = digits.Exponent;
    if (exponent >= GeneralPrecision || exponent < -5) {
        QString mantissa = digits.Digits.left(1);
        if (digits.Digits.size() > 1)
            mantissa += separators.Decimal + digits.Digits.mid(1);
        return sign + mantissa + u'E' + QString::number(exponent);
    }
    const int point = exponent + 1;
    QString integer = point > 0 ? digits.Digits.left(point).leftJustified(point, u'0') : QStringLiteral("0");
    QString fraction = QString(std::max(0, -point), u'0') + digits.Digits.mid(std::max(point, 0));
    return sign + integer + (fraction.isEmpty() ? QString() : separators.Decimal + fraction);
}

QString FormatSpecial(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

} // namespace

QString FormatFloat(const QString& format, double value)
{
    if (!std::isfinite(value))
        return FormatSpecial(value);
    const TSeparators separators = LocaleSeparators();
    if (format.isEmpty())
        return FormatGeneral(value, separators);

    const QStringList sections = SplitSections(format);
    const bool negative = value < 0;
    const bool hasNegativeSection = sections.size() > 1 && !sections[1].isEmpty();
    const bool hasZeroSection = sections.size() > 2 && !sections[2].isEmpty();

    const TSection positive(sections[0]);
    const TSection section = negative && hasNegativeSection ? TSection(sections[1]) : positive;
    const TDecimal number = RoundHalfAwayFromZero(std::fabs(value), section.Decimals());
    if (number.IsZero()) {
        // A value that rounds to zero is shown as zero, without a minus.
        const TSection zero = hasZeroSection ? TSection(sections[2]) : positive;
        return zero.Render(RoundHalfAwayFromZero(0, zero.Decimals()), false, separators);
    }
    return section.Render(number, negative && !hasNegativeSection, separators);
}
