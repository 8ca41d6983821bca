#pragma once

#include "core/HashClasses.h"

#include <QString>

// A caption text as the caption table holds it.
class THashStr : public THashValue {
public:
    THashStr() = default;
    explicit THashStr(const QString& value) : FValue(value) {}

    const QString& Value() const { return FValue; }
    void SetValue(const QString& value);

private:
    QString FValue;
};
