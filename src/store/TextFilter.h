#pragma once

#include <QRegularExpression>
#include <QString>

// What the user typed into a list's filter box, matched against a text the way users of list
// programs expect: anywhere in the text, without regard to letter case in any alphabet (not only
// A to Z, as the database's LIKE does). A "%" the user types still stands for any run of
// characters and a "_" for any one character. An empty filter lets every text through.
class TTextFilter {
public:
    explicit TTextFilter(const QString& filter);

    bool IsEmpty() const { return FEmpty; }
    bool Matches(const QString& text) const;

private:
    bool FEmpty;
    QRegularExpression FPattern;
};
