#pragma once

#include <QString>

class TConfigManager;

// The currency symbol setting ("Config"/"Currency" in Config.ini, "$" when missing) and the
// display formats built from it. Nothing is cached: every call reads or writes the file anew.
class TResourceManager {
public:
    // On the given configuration store, or on the program's ConfigManager when none is given.
    explicit TResourceManager(TConfigManager* config = nullptr) : FConfig(config) {}

    QString GetCurrencySymbol() const;
    // A failed write is not reported; the old symbol then stays in force.
    void SetCurrencySymbol(const QString& symbol);
    // symbol + ",0.00;" + symbol + "-,0.00": "$1,234.50" and "$-1,234.50". The symbol is not
    // quoted, so format characters in it act as such.
    QString CurrencyDisplayFormat() const;
    // The same with "Total " in front of each section.
    QString TotalDisplayFormat() const;

private:
    TConfigManager* Config() const;

    TConfigManager* FConfig;
};

extern TResourceManager* ResourceManager;

// The program's currency service, or one on the program's settings while none exists (dialogs
// and sections built without the main window: the set-up of a test, a tool).
TResourceManager& CurrentResources();
