#include "store/TextFilter.h"

namespace {

// The runs of text between the wildcards are escaped whole, so that a character made of two
// UTF-16 units stays one character.
QString PatternOf(const QString& filter)
{
    QString pattern;
    int runStart = 0;
    for (int i = 0; i <= filter.size(); ++i) {
        const bool end = i == filter.size();
        if (!end && filter[i] != u'%' && filter[i] != u'_')
            continue;
        pattern += QRegularExpression::escape(filter.mid(runStart, i - runStart));
        if (!end)
            pattern += filter[i] == u'%' ? QStringLiteral(".*") : QStringLiteral(".");
        runStart = i + 1;
    }
    return pattern;
}

} // namespace

TTextFilter::TTextFilter(const QString& filter)
    : FEmpty(filter.isEmpty()),
      FPattern(PatternOf(filter), QRegularExpression::CaseInsensitiveOption |
                                      QRegularExpression::DotMatchesEverythingOption |
                                      QRegularExpression::UseUnicodePropertiesOption)
{
}

bool TTextFilter::Matches(const QString& text) const
{
    return FEmpty || FPattern.match(text).hasMatch();
}
